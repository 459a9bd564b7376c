// What the web view's files share: the page scripts' world and channel,
// and its waits. Only webkit_view*.cpp include it.
#pragma once

#include <string>

#include <glib.h>

namespace formsnare {

// The isolated script world of the program's own scripts, which the page's
// scripts cannot reach.
inline constexpr const char* CaptureWorld = "formsnare";
// How long the engine waits for the window's first drawing, in milliseconds.
inline constexpr guint UndrawnWindowWait = 1000;
// How long after its load a page that never says it is ready for keys gets
// the keys typed ahead all the same, in milliseconds.
inline constexpr guint KeysFallbackWait = 1000;

// Whether the engine makes a request for a navigation to the address (and
// so a body that can be read): not for about:, data: or javascript:.
inline bool SendsRequests(const std::string& uri) {
  g_autofree char* scheme = g_uri_parse_scheme(uri.c_str());
  return scheme && (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0 ||
                    g_ascii_strcasecmp(scheme, "file") == 0);
}

}  // namespace formsnare
