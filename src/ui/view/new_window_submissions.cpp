#include "ui/view/new_window_submissions.h"

#include <algorithm>
#include <cstring>

#include "ui/glue/callback_guard.h"
#include "ui/submissions/address_parts.h"
#include "ui/view/engine_setup.h"

namespace formsnare {

namespace {

// Whether the request is a POST; a request of a scheme other than HTTP (a
// local file) has no method, and may be one.
bool IsPost(WebKitURIRequest* request) {
  const char* method = webkit_uri_request_get_http_method(request);
  return !method || std::strcmp(method, "POST") == 0;
}

}  // namespace

NewWindowSubmissions::~NewWindowSubmissions() {
  for (auto& view : views_) gtk_widget_destroy(GTK_WIDGET(view.get()));
}

void NewWindowSubmissions::Expect(const std::string& target) { expected_.push_back(WithoutFragment(target)); }

GtkWidget* NewWindowSubmissions::ViewFor(WebKitWebView* related, WebKitURIRequest* request) {
  const char* requested = webkit_uri_request_get_uri(request);
  const auto submission = std::find(expected_.begin(), expected_.end(), WithoutFragment(requested ? requested : ""));
  if (!IsPost(request) || submission == expected_.end()) return nullptr;
  auto* hidden = WEBKIT_WEB_VIEW(g_object_ref_sink(webkit_web_view_new_with_related_view(related)));
  views_.emplace_back(hidden);
  g_object_set_data_full(G_OBJECT(hidden), "formsnare-submission", g_strdup(submission->c_str()), g_free);
  expected_.erase(submission);
  g_signal_connect(hidden, "decide-policy", G_CALLBACK((Guarded<OnDecision, RefuseDecision>)), nullptr);
  return GTK_WIDGET(hidden);
}

gboolean NewWindowSubmissions::OnDecision(WebKitWebView* view, WebKitPolicyDecision* decision,
                                          WebKitPolicyDecisionType type, gpointer) {
  // The submission it was made for goes on (the page's process sends it to
  // be read, not out); nothing else is loaded there.
  g_autofree char* target = static_cast<char*>(g_object_steal_data(G_OBJECT(view), "formsnare-submission"));
  WebKitURIRequest* request =
      type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION
          ? webkit_navigation_action_get_request(
                webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision)))
          : nullptr;
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  if (target && request && IsPost(request) && uri && WithoutFragment(uri) == target)
    webkit_policy_decision_use(decision);
  else
    webkit_policy_decision_ignore(decision);
  return TRUE;
}

}  // namespace formsnare
