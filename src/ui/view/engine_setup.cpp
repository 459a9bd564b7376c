#include "ui/view/engine_setup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ui/submissions/address_parts.h"

namespace formsnare {

namespace {

void DisableFeature(WebKitSettings* settings, const char* identifier) {
  g_autoptr(WebKitFeatureList) features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (g_strcmp0(webkit_feature_get_identifier(feature), identifier) == 0)
      webkit_settings_set_feature_enabled(settings, feature, FALSE);
  }
}

}  // namespace

namespace {

// The user's languages as the program's own messages follow them
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), for the engine's: its own texts,
// the pages' navigator.languages and how its date and time fields write a
// date. Without them it takes the C library's locale alone, and a user with
// LANGUAGE=de in a C locale read the program in German and the engine in
// English.
void FollowTheUsersLanguages(WebKitWebContext* context) {
  std::vector<std::string> tags;
  for (const char* const* name = g_get_language_names(); *name; ++name) {
    std::string tag(*name);
    tag = tag.substr(0, tag.find_first_of(".@"));
    if (tag.empty() || tag == "C" || tag == "POSIX") continue;
    if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
  }
  if (tags.empty()) return;
  std::vector<const char*> list;
  list.reserve(tags.size() + 1);
  for (const std::string& tag : tags) list.push_back(tag.c_str());
  list.push_back(nullptr);
  webkit_web_context_set_preferred_languages(context, list.data());
}

}  // namespace

WebKitWebContext* NewFormContext(const std::string& address) {
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  FollowTheUsersLanguages(context);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  // (GLib takes no query or fragment in a file's address.)
  g_autofree char* file = g_filename_from_uri(WithoutQuery(address).c_str(), nullptr, nullptr);
  if (!file) return context;
  g_autofree char* folder = g_path_get_dirname(file);
  // The root is the sandbox's own; the engine takes no path for it.
  if (g_strcmp0(folder, "/") != 0) webkit_web_context_add_path_to_sandbox(context, folder, TRUE);
  return context;
}

WebKitSettings* NewFormSettings() {
  WebKitSettings* settings = webkit_settings_new();
  // Without it a form that a script submits into a new window raises no
  // navigation decision at all; no window is ever opened all the same.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  // Nothing goes out on a link's account before its navigation is decided
  // (and cancelled): no name lookup, no early connection.
  DisableFeature(settings, "LinkPreconnect");
  DisableFeature(settings, "LinkDNSPrefetch");
  // A form needs no GPU compositing; setting it up cost about 300 ms before
  // the first frame of the page (bench/run.sh).
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  return settings;
}

gboolean RefuseDecision(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType, gpointer) {
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

}  // namespace formsnare
