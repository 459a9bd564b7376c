// The web view's navigation policy: every navigation the engine asks
// about, a response it is about to show, and a script's new window.
#include <cstring>

#include "ui/glue/callback_guard.h"
#include "ui/view/webkit_view.h"
#include "ui/view/webkit_view_private.h"

namespace formsnare {

gboolean WebKitView::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer self) {
  auto* browser = static_cast<WebKitView*>(self);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return browser->DecideResponse(decision);
  return browser->DecideNavigation(decision, type);
}

gboolean WebKitView::DecideNavigation(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  // The address asked only for the local navigations it allows: nothing is
  // loaded there, and the page's text comes now.
  if (page_.TakeFirstStep()) {
    webkit_policy_decision_ignore(decision);
    if (!nextStepSource_) nextStepSource_ = g_idle_add(Guarded<OnNextStep>, this);
    return TRUE;
  }
  // No page runs outside the engine's sandbox: checked before the first
  // navigation is let through.
  if (!CheckSandbox()) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  // A server-side redirect continues a navigation already decided.
  if (webkit_navigation_action_is_redirect(action)) return FALSE;

  // A jump to a fragment of the page itself loads nothing and sends nothing.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && IsFragmentJump(action)) return FALSE;
  load_.NavigationDecided();
  // Copied at once: the engine gives a new text (and frees the old one) at
  // every call.
  const char* requested = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string uri = requested ? requested : "";

#ifdef FORMSNARE_BENCH_LOG
  std::fprintf(stderr, "decision %.3f\n", static_cast<double>(g_get_real_time()) / 1000.0);
#endif
  WebKitNavigationType navigationType = webkit_navigation_action_get_navigation_type(action);
  const bool filesEmptied = forms_.BeginNavigation(navigationType == WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED ||
                                                       navigationType == WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED,
                                                   uri);
  // A submission's body is the engine's to build: it comes once built (to
  // a target the engine sends requests to). One that asks for a new window
  // is built in a view that is never shown.
  if (CarriesBody(action) && SendsRequests(uri)) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) newWindowSubmissions_->Expect(uri);
    submissions_->Capture(view_.get(), decision, uri, filesEmptied);
    return TRUE;
  }
  bool cancel = events_.OnNavigation(forms_.NavigationTo(uri, std::string()));
  // A navigation into a new window is never carried out: no second window.
  if (cancel || type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    webkit_policy_decision_ignore(decision);
  else
    webkit_policy_decision_use(decision);
  return TRUE;
}

bool WebKitView::CarriesBody(WebKitNavigationAction* action) const {
  const char* method = webkit_uri_request_get_http_method(webkit_navigation_action_get_request(action));
  if (method) return std::strcmp(method, "POST") == 0;
  // Schemes other than HTTP (a local file) have no request method: a form
  // submitted there by POST still carries its body.
  WebKitNavigationType type = webkit_navigation_action_get_navigation_type(action);
  return (type == WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED || type == WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED) &&
         forms_.Method() == "post";
}

gboolean WebKitView::DecideResponse(WebKitPolicyDecision* decision) {
  auto* responseDecision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
  WebKitURIResponse* response = webkit_response_policy_decision_get_response(responseDecision);
  if (webkit_uri_response_get_status_code(response) >= 400) {
    const char* uri = webkit_uri_response_get_uri(response);
    load_.Reported();
    g_autofree char* reason =
        g_strdup_printf("the server answered with HTTP status %u", webkit_uri_response_get_status_code(response));
    events_.OnLoadFailed(uri ? uri : "", reason);
    webkit_policy_decision_ignore(decision);  // no error page of the engine's own
    return TRUE;
  }
  // What the view cannot show would be a download: nothing is written anywhere.
  if (!webkit_response_policy_decision_is_mime_type_supported(responseDecision)) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

bool WebKitView::IsFragmentJump(WebKitNavigationAction* action) const {
  WebKitNavigationType type = webkit_navigation_action_get_navigation_type(action);
  if (type == WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED || type == WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED ||
      type == WEBKIT_NAVIGATION_TYPE_RELOAD)
    return false;
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* method = webkit_uri_request_get_http_method(request);
  if (method && std::strcmp(method, "GET") != 0) return false;
  const char* target = webkit_uri_request_get_uri(request);
  const char* current = webkit_web_view_get_uri(view_.get());
  if (!target || !current || !load_.HasCommitted()) return false;
  std::string to(target), from(current);
  size_t mark = to.find('#');
  if (mark == std::string::npos) return false;
  return to.substr(0, mark) == from.substr(0, from.find('#'));
}

GtkWidget* WebKitView::OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self) {
  // A script's window.open asks for a window without a navigation decision
  // of its own: it is one all the same, and no window is ever opened.
  auto* browser = static_cast<WebKitView*>(self);
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  // Copied at once: the engine gives a new text (and frees the old one) at
  // every call.
  const char* uri = webkit_uri_request_get_uri(request);
  const std::string requested = uri ? uri : "";
  // An empty window (window.open("", name)) goes nowhere: no navigation,
  // and a submission on its way to that window's name still comes.
  if (requested.empty() || requested == "about:blank") return nullptr;
  // The window for a submission let through to be read: a view never shown.
  if (GtkWidget* hidden = browser->newWindowSubmissions_->ViewFor(browser->view_.get(), request)) return hidden;
  browser->load_.NavigationDecided();
  browser->forms_.BeginNavigation(false, requested);
  browser->events_.OnNavigation(browser->forms_.NavigationTo(requested, std::string()));
  return nullptr;
}
}  // namespace formsnare
