// What the web view's files share: the page scripts' world and channel,
// the calls into it, and its waits. Only webkit_view*.cpp include it.
#pragma once

#include <string>

#include <glib.h>
#include <webkit2/webkit2.h>

namespace formsnare {

// The isolated script world of the program's own scripts, which the page's
// scripts cannot reach.
inline constexpr const char* CaptureWorld = "formsnare";
// How long the engine waits for the window's first drawing, in milliseconds.
inline constexpr guint UndrawnWindowWait = 1000;
// How long after its load a page that never says it is ready for keys gets
// the keys typed ahead all the same, in milliseconds.
inline constexpr guint KeysFallbackWait = 1000;

// Calls one of the capture world's functions, its arguments as values (never
// spliced into the script's source); nothing waits for its answer.
inline void CallInCaptureWorld(WebKitWebView* view, const char* body, GVariantDict& arguments) {
  webkit_web_view_call_async_javascript_function(view, body, -1, g_variant_dict_end(&arguments), CaptureWorld, nullptr,
                                                 nullptr, nullptr, nullptr);
}

// Whether the engine makes a request for a navigation to the address (and
// so a body that can be read): not for about:, data: or javascript:.
inline bool SendsRequests(const std::string& uri) {
  g_autofree char* scheme = g_uri_parse_scheme(uri.c_str());
  return scheme && (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0 ||
                    g_ascii_strcasecmp(scheme, "file") == 0);
}

}  // namespace formsnare
