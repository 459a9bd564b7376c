#include "ui/webkit_view.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include <glib/gi18n.h>

#include "capture/start_page.h"
#include "system/diagnostics.h"
#include "system/text_format.h"
#include "ui/callback_guard.h"
#include "ui/dialog_behaviour_script.h"
#include "ui/engine_setup.h"
#include "ui/file_chooser.h"
#include "ui/form_encoding_script.h"
#include "ui/helper_processes.h"
#include "ui/js_string.h"
#include "ui/page_chrome.h"
#include "ui/page_message.h"
#include "ui/page_sandbox.h"
#include "ui/request_body.h"

namespace formsnare {

namespace {

constexpr const char* CaptureWorld = "formsnare";
constexpr const char* FormChannel = "formsnareForm";
// How long the engine waits for the window's first drawing, in milliseconds.
constexpr guint UndrawnWindowWait = 1000;
// How long after its load a page that never says it is ready for keys gets
// the keys typed ahead all the same, in milliseconds.
constexpr guint KeysFallbackWait = 1000;

// Whether the engine makes a request for a navigation to the address (and
// so a body that can be read): not for about:, data: or javascript:.
bool SendsRequests(const std::string& uri) {
  g_autofree char* scheme = g_uri_parse_scheme(uri.c_str());
  return scheme && (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0 ||
                    g_ascii_strcasecmp(scheme, "file") == 0);
}

}  // namespace

WebKitView::WebKitView(GtkLayout* container, CaptureEvents& events, TypeAhead& typeAhead)
    : container_(container), events_(events), typeAhead_(typeAhead) {
  typeAhead_.WatchCloseKeys([this] {
    const bool responsive = !view_ || webkit_web_view_get_is_web_process_responsive(view_.get());
    if (busyPage_.CloseKeyGiven(g_get_monotonic_time(), responsive)) events_.OnCloseRequested();
  });
}

void WebKitView::OnResponsiveChanged(GObject*, GParamSpec*, gpointer self) {
  auto* browser = static_cast<WebKitView*>(self);
  if (browser->busyPage_.ResponsivenessChanged(g_get_monotonic_time(),
                                               webkit_web_view_get_is_web_process_responsive(browser->view_.get())))
    browser->events_.OnCloseRequested();
}

void WebKitView::PrefillFields(const std::vector<std::pair<std::string, std::string>>& fills) { fills_ = fills; }

void WebKitView::ReportPreferredSize() { reportSize_ = true; }

void WebKitView::OfferPathChoosers() { pathChoosers_ = true; }

void WebKitView::AddDialogBehaviour() {
  // The script is a function expression, called with the caller's values.
  std::string fills = "[";
  for (const auto& [name, value] : fills_) fills += "[" + JsString(name) + "," + JsString(value) + "],";
  fills += "]";
  const std::string source = std::string(DialogBehaviourScript) + "(" + fills + ", " +
                             (reportSize_ ? "true" : "false") + ", " + (pathChoosers_ ? "true" : "false") + ");";
  g_autoptr(WebKitUserScript) script =
      webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, CaptureWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(content_.get(), script);
}

void WebKitView::CreateView() {
  context_.reset(NewFormContext(page_.Address()));

  submissions_ = std::make_unique<SubmissionReader>(
      context_.get(),
      [this](const std::string& target, const std::string& contentType, std::string body) {
        forms_.Posted();
        events_.OnNavigation(forms_.NavigationTo(target, UrlEncodedBody(contentType, std::move(body))));
      },
      [this](const std::string& target, const std::string& why) { events_.OnPageLost(target, why); });

  content_.reset(webkit_user_content_manager_new());
  g_signal_connect(content_.get(), (std::string("script-message-received::") + FormChannel).c_str(),
                   G_CALLBACK((Guarded<OnFormMessage>)), this);
  webkit_user_content_manager_register_script_message_handler_in_world(content_.get(), FormChannel, CaptureWorld);
  g_autoptr(WebKitUserScript) script =
      webkit_user_script_new_for_world(FormEncodingScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, CaptureWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(content_.get(), script);
  AddDialogBehaviour();

  g_autoptr(WebKitSettings) settings = NewFormSettings();

  view_.reset(WEBKIT_WEB_VIEW(
      g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "user-content-manager",
                                     content_.get(), "settings", settings, nullptr))));

  g_signal_connect(view_.get(), "decide-policy", G_CALLBACK((Guarded<OnDecidePolicy, RefuseDecision>)), this);
  g_signal_connect(view_.get(), "load-failed", G_CALLBACK((Guarded<OnLoadFailed, TRUE>)), this);
  g_signal_connect(view_.get(), "web-process-terminated", G_CALLBACK((Guarded<OnWebProcessTerminated>)), this);
  g_signal_connect(view_.get(), "create", G_CALLBACK((Guarded<OnCreate>)), this);
  g_signal_connect(view_.get(), "load-changed", G_CALLBACK((Guarded<OnLoadChanged>)), this);
  g_signal_connect(view_.get(), "script-dialog", G_CALLBACK((Guarded<OnScriptDialog, TRUE>)), this);
  g_signal_connect(view_.get(), "notify::is-web-process-responsive", G_CALLBACK((Guarded<OnResponsiveChanged>)), this);
  g_signal_connect(view_.get(), "run-file-chooser", G_CALLBACK((Guarded<RunFileChooser, TRUE>)), nullptr);
  LimitPageChrome(view_.get(), context_.get());

  gtk_layout_put(container_, GTK_WIDGET(view_.get()), bounds_.left, bounds_.top);
  gtk_widget_set_size_request(GTK_WIDGET(view_.get()), bounds_.width, bounds_.height);
  gtk_widget_show(GTK_WIDGET(view_.get()));
  // The page takes the keyboard, as it would had it been there from the start.
  gtk_widget_grab_focus(GTK_WIDGET(view_.get()));
}

WebKitView::~WebKitView() {
  startWait_.reset();
  if (nextStepSource_) g_source_remove(nextStepSource_);
  if (keysFallbackSource_) g_source_remove(keysFallbackSource_);
  networkProcess_.Stop();  // it ends with the view, as it should
  if (!view_) return;
  g_signal_handlers_disconnect_by_data(view_.get(), this);
  g_signal_handlers_disconnect_by_data(content_.get(), this);
  newWindowSubmissions_.reset();
  gtk_widget_destroy(GTK_WIDGET(view_.get()));
  view_.reset();
  content_.reset();
  submissions_.reset();
  context_.reset();
  // The engine is done for good: its helper processes need not linger.
  EndHelperProcesses();
}

void WebKitView::Load(const std::string& url) {
  page_.SetAddress(url);
  LoadWhenReady();
}

void WebKitView::LoadHtml(std::string html, const std::string& encoding, const std::string& baseAddress) {
  page_.SetText(std::move(html), encoding, baseAddress);
  LoadWhenReady();
}

void WebKitView::LoadWhenReady() {
  if (view_) {
    page_.Start(view_.get());
    return;
  }
  // The engine is started once the window has been drawn for the first
  // time: the window appears sooner (on Wayland, an engine started before
  // the compositor's first configure held the window's first frame back by
  // about 200 ms), and nothing is lost, since the engine raises its events
  // from the event loop in any case, never inside Load. A window that
  // is never drawn still gets its page, a little later.
  if (startWait_) return;
  startWait_ = std::make_unique<FirstDrawWait>(GTK_WIDGET(container_), UndrawnWindowWait, [this] {
    CreateView();
    page_.Start(view_.get());
  });
}

void WebKitView::SetBounds(const Rect& bounds) {
  bounds_ = bounds;
  if (!view_) return;
  gtk_layout_move(container_, GTK_WIDGET(view_.get()), bounds.left, bounds.top);
  gtk_widget_set_size_request(GTK_WIDGET(view_.get()), bounds.width, bounds.height);
}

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
  std::fprintf(stderr, "decision %.3f\n", g_get_real_time() / 1000.0);
#endif
  // Held while the session decides: an error box runs a nested loop.
  [[maybe_unused]] g_autoptr(WebKitPolicyDecision) held = WEBKIT_POLICY_DECISION(g_object_ref(decision));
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
    [[maybe_unused]] g_autoptr(WebKitPolicyDecision) held = WEBKIT_POLICY_DECISION(g_object_ref(decision));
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

gboolean WebKitView::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self) {
  // Loads we stopped ourselves, or that a newer navigation replaced, did not fail.
  if (g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
      g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED))
    return FALSE;
  auto* browser = static_cast<WebKitView*>(self);
  browser->load_.Reported();
  // The submission's request ended where it was read: nothing failed.
  if (SubmissionReader::IsCaptureEnd(error)) return TRUE;
  std::string reason = error ? error->message : "";
  // A path that names no file is no URL either: the engine says only that.
  if (uri && IsLocalPath(uri) && !g_file_test(uri, G_FILE_TEST_EXISTS)) reason = "there is no such file";
  browser->events_.OnLoadFailed(uri ? uri : "", reason);
  return TRUE;  // no error page of the engine's own
}

void WebKitView::OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
  static_cast<WebKitView*>(self)->ReportDeadPage(
      reason == WEBKIT_WEB_PROCESS_CRASHED                 ? "the page's engine process crashed"
      : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "the page's engine process used more memory than allowed"
                                                           : "the page's engine process was ended");
}

bool WebKitView::CheckSandbox() {
  if (sandboxChecked_) return true;
  sandboxChecked_ = true;
  const std::string why = WhyThePageIsNotSandboxed();
  if (why.empty()) return true;
  load_.Reported();
  ReportDeadPage(why.c_str());
  return false;
}

void WebKitView::ReportDeadPage(const char* reason) {
  const char* uri = webkit_web_view_get_uri(view_.get());
  events_.OnPageLost(uri ? uri : "", reason);
}

void WebKitView::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
  auto* browser = static_cast<WebKitView*>(self);
  const char* uri = webkit_web_view_get_uri(view);
  switch (event) {
    case WEBKIT_LOAD_STARTED:
      if (browser->CheckSandbox()) browser->load_.Started(uri ? uri : "");
      break;
    case WEBKIT_LOAD_COMMITTED:
      if (!browser->CheckSandbox()) break;
      if (auto failure = browser->load_.Committed(uri ? uri : "")) {
        browser->events_.OnLoadFailed(browser->load_.Address(), *failure);
        break;
      }
      // The network process runs once a load has been committed.
      browser->networkProcess_.StartIfRunning(
          [browser] { browser->ReportDeadPage("the engine's network process ended"); });
      break;
    case WEBKIT_LOAD_FINISHED:
      browser->GiveKeysSoon();
      if (auto failure = browser->load_.Finished()) browser->events_.OnLoadFailed(browser->load_.Address(), *failure);
      break;
    default:
      break;
  }
}

void WebKitView::GiveKeysSoon() {
  if (keysFallbackSource_) return;
  keysFallbackSource_ = g_timeout_add(KeysFallbackWait, Guarded<OnKeysFallbackDue>, this);
}

gboolean WebKitView::OnKeysFallbackDue(gpointer self) {
  auto* browser = static_cast<WebKitView*>(self);
  browser->keysFallbackSource_ = 0;
  browser->typeAhead_.PageReady();
  return G_SOURCE_REMOVE;
}

gboolean WebKitView::OnNextStep(gpointer self) {
  auto* browser = static_cast<WebKitView*>(self);
  browser->nextStepSource_ = 0;
  browser->page_.Start(browser->view_.get());
  return G_SOURCE_REMOVE;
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

gboolean WebKitView::OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) {
  // A page's "leave this page?" question: the page is never left (the
  // navigation is the submission, captured), so it is not asked.
  if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
    webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
    return TRUE;
  }
  // An alert right after the user dismissed the last one with Escape: the
  // page opens one after another, and the user wants out.
  auto* browser = static_cast<WebKitView*>(self);
  if (!browser->busyPage_.DialogShown(g_get_monotonic_time())) return FALSE;
  browser->events_.OnCloseRequested();
  return TRUE;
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

void WebKitView::DecodeTexts(const std::vector<std::pair<std::string, std::string>>& sentAndEncoding,
                             DecodedTexts done) {
  decoder_.Decode(view_.get(), CaptureWorld, sentAndEncoding, std::move(done));
}

void WebKitView::OnFormMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  const PageMessage message(webkit_javascript_result_get_js_value(result));
  if (!message.IsObject()) return;
  auto* browser = static_cast<WebKitView*>(self);
  const std::string kind = message.Text("kind");
  if (kind == "ready") {
    browser->typeAhead_.PageReady();
  } else if (kind == "page") {
    browser->forms_.SetPageEncoding(message.Text("encoding"));
  } else if (kind == "size") {
    browser->events_.OnPreferredSize(message.Number("width"), message.Number("height"));
  } else if (kind == "form") {
    browser->forms_.Gathered(message.Number("number"), message.Text("method"), message.Text("encoding"),
                             message.Text("target"));
  } else if (kind == "unfilled") {
    Warn(Printf(_("--fill: the page has no field named '%s'"), message.Text("name").c_str()));
  } else if (kind == "close-key-seen") {
    browser->busyPage_.CloseKeySeen();
  } else if (kind == "files-emptied") {
    browser->forms_.FilesEmptied(message.Number("number"));
  } else if (kind == "choose" && browser->pathChoosers_) {
    browser->ChoosePaths(message.Text("field"), {message.Text("mode"), message.Text("accept"), message.Text("current"),
                                                 message.Text("title")});
  }
}

void WebKitView::ChoosePaths(const std::string& field, const PathRequest& request) {
  // One chooser at a time: a second click while it opens asks for nothing.
  if (choosing_) return;
  choosing_ = true;
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view_.get()));
  std::weak_ptr<int> alive = alive_;
  RunPathChooser(gtk_widget_is_toplevel(toplevel) ? GTK_WINDOW(toplevel) : nullptr, request,
                 [this, alive, field](const std::vector<std::string>& paths) {
                   if (alive.expired()) return;
                   choosing_ = false;
                   if (paths.empty() || !view_) return;
                   std::string list = "[";
                   for (const std::string& path : paths) list += JsString(path) + ",";
                   const std::string script = "formsnareChosen(" + JsString(field) + ", " + list + "]);";
                   webkit_web_view_evaluate_javascript(view_.get(), script.c_str(), -1, CaptureWorld, nullptr, nullptr,
                                                       nullptr, nullptr);
                 });
}

}  // namespace formsnare
