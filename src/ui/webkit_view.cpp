#include "ui/webkit_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include <glib/gi18n.h>

#include "capture/start_page.h"
#include "system/diagnostics.h"
#include "ui/address_parts.h"
#include "ui/dialog_behaviour_script.h"
#include "ui/engine_setup.h"
#include "ui/file_chooser.h"
#include "ui/form_encoding_script.h"
#include "ui/helper_processes.h"
#include "ui/js_string.h"
#include "ui/page_chrome.h"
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
  typeAhead_.WatchCloseKeys([this] { CloseKeyGivenToPage(); });
}

namespace {

// How recent a close key must be to count, in microseconds.
constexpr gint64 CloseKeyRecent = gint64{10} * G_USEC_PER_SEC;
// An alert that comes this soon after the user dismissed one with Escape
// belongs to a page that opens one after another.
constexpr gint64 DialogAgainSoon = G_USEC_PER_SEC;

}  // namespace

void WebKitView::CloseKeyGivenToPage() {
  closeKeyGiven_ = g_get_monotonic_time();
  closeKeySeen_ = false;
  if (view_ && !webkit_web_view_get_is_web_process_responsive(view_.get())) events_.OnCloseRequested();
}

void WebKitView::OnResponsiveChanged(GObject*, GParamSpec*, gpointer self) {
  // The engine says so when its page's process has not answered the key
  // for a few seconds.
  auto* browser = static_cast<WebKitView*>(self);
  if (webkit_web_view_get_is_web_process_responsive(browser->view_.get()) || browser->closeKeySeen_ ||
      g_get_monotonic_time() - browser->closeKeyGiven_ > CloseKeyRecent)
    return;
  browser->events_.OnCloseRequested();
}

void WebKitView::PrefillFields(const std::vector<std::pair<std::string, std::string>>& fills) { fills_ = fills; }

void WebKitView::ReportPreferredSize() { reportSize_ = true; }

void WebKitView::AddDialogBehaviour() {
  // The script is a function expression, called with the caller's values.
  std::string fills = "[";
  for (const auto& [name, value] : fills_) fills += "[" + JsString(name) + "," + JsString(value) + "],";
  fills += "]";
  const std::string source =
      std::string(DialogBehaviourScript) + "(" + fills + ", " + (reportSize_ ? "true" : "false") + ");";
  g_autoptr(WebKitUserScript) script =
      webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, CaptureWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(content_.get(), script);
}

void WebKitView::CreateView() {
  context_.reset(NewFormContext(pendingAddress_));

  submissions_ = std::make_unique<SubmissionReader>(
      context_.get(),
      [this](const std::string& target, const std::string& contentType, std::string body) {
        lastNavigationWasForm_ = true;
        lastNavigationPosted_ = true;
        events_.OnNavigation(NavigationTo(target, UrlEncodedBody(contentType, std::move(body))));
      },
      [this](const std::string& target) {
        events_.OnPageLost(target, "the submission holds a file's content that cannot be read");
      });

  content_.reset(webkit_user_content_manager_new());
  g_signal_connect(content_.get(), (std::string("script-message-received::") + FormChannel).c_str(),
                   G_CALLBACK(OnFormMessage), this);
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

  g_signal_connect(view_.get(), "decide-policy", G_CALLBACK(OnDecidePolicy), this);
  g_signal_connect(view_.get(), "load-failed", G_CALLBACK(OnLoadFailed), this);
  g_signal_connect(view_.get(), "web-process-terminated", G_CALLBACK(OnWebProcessTerminated), this);
  g_signal_connect(view_.get(), "create", G_CALLBACK(OnCreate), this);
  g_signal_connect(view_.get(), "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(view_.get(), "script-dialog", G_CALLBACK(OnScriptDialog), this);
  g_signal_connect(view_.get(), "notify::is-web-process-responsive", G_CALLBACK(OnResponsiveChanged), this);
  g_signal_connect(view_.get(), "run-file-chooser", G_CALLBACK(RunFileChooser), nullptr);
  LimitPageChrome(view_.get(), context_.get());

  gtk_layout_put(container_, GTK_WIDGET(view_.get()), bounds_.left, bounds_.top);
  gtk_widget_set_size_request(GTK_WIDGET(view_.get()), bounds_.width, bounds_.height);
  gtk_widget_show(GTK_WIDGET(view_.get()));
  // The page takes the keyboard, as it would had it been there from the start.
  gtk_widget_grab_focus(GTK_WIDGET(view_.get()));
}

WebKitView::~WebKitView() {
  if (startSource_) g_source_remove(startSource_);
  if (keysFallbackSource_) g_source_remove(keysFallbackSource_);
  StopWaitingForDraw();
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
  pendingAddress_ = AddressToLoad(url);
  pendingPage_.reset();
  pendingType_ = "text/html";
  pendingEncoding_.clear();
  // The engine can neither open nor stand at a file whose name is not
  // UTF-8: the file is read here and shown as if it lay in its folder (its
  // relative links resolve the same), with the encoding the page declares.
  g_autofree char* file = g_filename_from_uri(pendingAddress_.c_str(), nullptr, nullptr);
  g_autofree char* folder = file ? g_path_get_dirname(file) : nullptr;
  g_autofree char* folderUri =
      folder && g_utf8_validate(folder, -1, nullptr) ? g_filename_to_uri(folder, nullptr, nullptr) : nullptr;
  g_autofree gchar* contents = nullptr;
  gsize length = 0;
  if (file && !g_utf8_validate(file, -1, nullptr) && folderUri &&
      g_file_get_contents(file, &contents, &length, nullptr)) {
    pendingAddress_ = std::string(folderUri) + (g_str_has_suffix(folderUri, "/") ? "" : "/");
    pendingPage_ = std::string(contents, length);
    g_autofree char* type = g_content_type_guess(file, reinterpret_cast<const guchar*>(pendingPage_->data()),
                                                 pendingPage_->size(), nullptr);
    g_autofree char* mime = g_content_type_get_mime_type(type);
    if (mime) pendingType_ = mime;
    if (pendingType_ == "text/html") pendingEncoding_ = DeclaredEncoding(*pendingPage_);
  }
  LoadWhenReady();
}

void WebKitView::LoadHtml(std::string html, const std::string& encoding, const std::string& baseAddress) {
  pendingAddress_ = baseAddress;
  pendingType_ = "text/html";
  pendingEncoding_ = encoding;
  pendingPage_ = std::move(html);
  LoadWhenReady();
}

void WebKitView::LoadWhenReady() {
  if (view_) {
    StartLoad();
    return;
  }
  // The engine is started once the window has been drawn for the first
  // time: the window appears sooner (on Wayland, an engine started before
  // the compositor's first configure held the window's first frame back by
  // about 200 ms), and nothing is lost, since the engine raises its events
  // from the event loop in any case, never inside Load. A window that
  // is never drawn (mapped minimized, say) still gets its page, a little later.
  if (startSource_) return;
  startSource_ = g_timeout_add(UndrawnWindowWait, OnStart, this);
  drawHandler_ = g_signal_connect_after(container_, "draw", G_CALLBACK(OnFirstDraw), this);
}

gboolean WebKitView::OnFirstDraw(GtkWidget*, cairo_t*, gpointer self) {
  auto* browser = static_cast<WebKitView*>(self);
  // Not inside the drawing itself: the view is created once it is over.
  g_source_remove(browser->startSource_);
  browser->startSource_ = g_idle_add(OnStart, self);
  browser->StopWaitingForDraw();
  return FALSE;
}

void WebKitView::StopWaitingForDraw() {
  if (drawHandler_) g_signal_handler_disconnect(container_, drawHandler_);
  drawHandler_ = 0;
}

void WebKitView::StartLoad() {
  if (!pendingPage_) {
    webkit_web_view_load_uri(view_.get(), pendingAddress_.c_str());
    return;
  }
  // A file's address asked of the engine lets the page's process navigate
  // to every local address (a form's action="/submit" too), which a page
  // given as text with a base address never may: it is asked first, its
  // navigation refused, and then the text is loaded.
  if (!primed_ && g_str_has_prefix(pendingAddress_.c_str(), "file:")) {
    primed_ = true;
    priming_ = true;
    webkit_web_view_load_uri(view_.get(), pendingAddress_.c_str());
    return;
  }
  // The text is handed over as it is, without a copy: the bytes own it.
  auto* text = new std::string(std::move(*pendingPage_));
  pendingPage_.reset();
  g_autoptr(GBytes) bytes = g_bytes_new_with_free_func(
      text->data(), text->size(), [](gpointer owned) { delete static_cast<std::string*>(owned); }, text);
  webkit_web_view_load_bytes(view_.get(), bytes, pendingType_.c_str(),
                             pendingEncoding_.empty() ? nullptr : pendingEncoding_.c_str(), pendingAddress_.c_str());
}

gboolean WebKitView::OnStartText(gpointer self) {
  auto* browser = static_cast<WebKitView*>(self);
  browser->startSource_ = 0;
  browser->StartLoad();
  return G_SOURCE_REMOVE;
}

gboolean WebKitView::OnStart(gpointer self) {
  auto* browser = static_cast<WebKitView*>(self);
  browser->startSource_ = 0;
  browser->StopWaitingForDraw();
  browser->CreateView();
  browser->StartLoad();
  return G_SOURCE_REMOVE;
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
  if (priming_) {
    priming_ = false;
    webkit_policy_decision_ignore(decision);
    if (!startSource_) startSource_ = g_idle_add(OnStartText, this);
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
  ++decisions_;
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
  lastNavigationWasForm_ = navigationType == WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED ||
                           navigationType == WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED;
  lastNavigationPosted_ = false;
  const bool filesEmptied = lastNavigationWasForm_ && TakeFormOf(uri);
  // A submission's body is the engine's to build: it comes once built (to
  // a target the engine sends requests to). One that asks for a new window
  // is built in a view that is never shown.
  if (CarriesBody(action) && SendsRequests(uri)) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) newWindowSubmissions_->Expect(uri);
    submissions_->Capture(view_.get(), decision, uri, filesEmptied);
    return TRUE;
  }
  bool cancel = events_.OnNavigation(NavigationTo(uri, std::string()));
  // A navigation into a new window is never carried out: no second window.
  if (cancel || type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    webkit_policy_decision_ignore(decision);
  else
    webkit_policy_decision_use(decision);
  return TRUE;
}

bool WebKitView::TakeFormOf(const std::string& navigationTarget) {
  // (A GET form's query is its entries: the target is compared without it.)
  const std::string target = WithoutQuery(navigationTarget);
  auto form = std::find_if(gatheredForms_.rbegin(), gatheredForms_.rend(),
                           [&target](const GatheredForm& gathered) { return gathered.target == target; });
  if (form == gatheredForms_.rend()) form = gatheredForms_.rbegin();
  if (form == gatheredForms_.rend()) return false;
  lastMethod_ = form->method;
  lastEncoding_ = form->encoding;
  // (Only for the form that went where this navigation goes.)
  return form->filesEmptied && form->target == target;
}

bool WebKitView::CarriesBody(WebKitNavigationAction* action) const {
  const char* method = webkit_uri_request_get_http_method(webkit_navigation_action_get_request(action));
  if (method) return std::strcmp(method, "POST") == 0;
  // Schemes other than HTTP (a local file) have no request method: a form
  // submitted there by POST still carries its body.
  WebKitNavigationType type = webkit_navigation_action_get_navigation_type(action);
  return (type == WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED || type == WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED) &&
         lastMethod_ == "post";
}

gboolean WebKitView::DecideResponse(WebKitPolicyDecision* decision) {
  auto* responseDecision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
  WebKitURIResponse* response = webkit_response_policy_decision_get_response(responseDecision);
  if (webkit_uri_response_get_status_code(response) >= 400) {
    const char* uri = webkit_uri_response_get_uri(response);
    [[maybe_unused]] g_autoptr(WebKitPolicyDecision) held = WEBKIT_POLICY_DECISION(g_object_ref(decision));
    loadReported_ = true;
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
  browser->loadReported_ = true;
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
  loadReported_ = true;
  ReportDeadPage(why.c_str());
  return false;
}

void WebKitView::ReportDeadPage(const char* reason) {
  const char* uri = webkit_web_view_get_uri(view_.get());
  events_.OnPageLost(uri ? uri : "", reason);
}

void WebKitView::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
  auto* browser = static_cast<WebKitView*>(self);
  switch (event) {
    case WEBKIT_LOAD_STARTED: {
      if (!browser->CheckSandbox()) break;
      const char* uri = webkit_web_view_get_uri(view);
      browser->loadAddress_ = uri ? uri : "";
      browser->loadCommitted_ = false;
      browser->loadReported_ = false;
      browser->decisionsAtLoadStart_ = browser->decisions_;
      break;
    }
    case WEBKIT_LOAD_COMMITTED:
      if (!browser->CheckSandbox()) break;
      browser->loadCommitted_ = true;
      // An address the engine refuses to load (a port it blocks) commits
      // an empty page in its place, and reports nothing else.
      if (browser->loadAddress_ != "about:blank" && g_strcmp0(webkit_web_view_get_uri(view), "about:blank") == 0 &&
          !browser->loadReported_) {
        browser->loadReported_ = true;
        browser->events_.OnLoadFailed(browser->loadAddress_, "the browser engine refuses to load this address");
        break;
      }
      // The network process runs once a load has been committed.
      browser->networkProcess_.StartIfRunning(
          [browser] { browser->ReportDeadPage("the engine's network process ended"); });
      break;
    case WEBKIT_LOAD_FINISHED:
      if (!browser->keysFallbackSource_)
        browser->keysFallbackSource_ = g_timeout_add(
            KeysFallbackWait,
            [](gpointer data) {
              auto* loaded = static_cast<WebKitView*>(data);
              loaded->keysFallbackSource_ = 0;
              loaded->typeAhead_.PageReady();
              return G_SOURCE_REMOVE;
            },
            browser);
      // A load that ended without showing anything, and that no newer
      // navigation replaced (a port the engine refuses, a start page that
      // is a download), would leave an empty window for ever.
      if (!browser->loadCommitted_ && !browser->loadReported_ &&
          browser->decisions_ == browser->decisionsAtLoadStart_) {
        browser->loadReported_ = true;
        browser->events_.OnLoadFailed(browser->loadAddress_, "the address gives nothing to show (a download?)");
      }
      break;
    default:
      break;
  }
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
  if (!target || !current || !loadCommitted_) return false;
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
  const gint64 now = g_get_monotonic_time();
  const bool dismissedTheLast = browser->closeKeyGiven_ > browser->dialogShown_ && browser->dialogShown_ > 0;
  browser->dialogShown_ = now;
  if (dismissedTheLast && now - browser->closeKeyGiven_ < DialogAgainSoon) {
    browser->events_.OnCloseRequested();
    return TRUE;
  }
  return FALSE;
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
  ++browser->decisions_;
  browser->lastNavigationWasForm_ = false;
  browser->lastNavigationPosted_ = false;
  browser->events_.OnNavigation(browser->NavigationTo(requested, std::string()));
  return nullptr;
}

void WebKitView::DecodeTexts(const std::vector<std::pair<std::string, std::string>>& sentAndEncoding,
                             DecodedTexts done) {
  decoder_.Decode(view_.get(), CaptureWorld, sentAndEncoding, std::move(done));
}

namespace {

// A property of a page script's message, as text (empty when it has none).
std::string TextOf(JSCValue* message, const char* name) {
  g_autoptr(JSCValue) value = jsc_value_object_get_property(message, name);
  if (!value || !jsc_value_is_string(value)) return {};
  g_autofree char* text = jsc_value_to_string(value);
  return text ? text : "";
}

// A property of a page script's message, as a number (0 when it has none).
int NumberOf(JSCValue* message, const char* name) {
  g_autoptr(JSCValue) value = jsc_value_object_get_property(message, name);
  return value && jsc_value_is_number(value) ? jsc_value_to_int32(value) : 0;
}

}  // namespace

void WebKitView::OnFormMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  // Objects with a "kind" and its properties: "ready", "close-key-seen",
  // "page" (encoding), "size" (width, height), "unfilled" (name), "form"
  // (number, method, encoding, target), "files-emptied" (number).
  JSCValue* message = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_object(message)) return;
  auto* browser = static_cast<WebKitView*>(self);
  const std::string kind = TextOf(message, "kind");
  if (kind == "ready") {
    browser->typeAhead_.PageReady();
  } else if (kind == "page") {
    browser->pageEncoding_ = TextOf(message, "encoding");
  } else if (kind == "size") {
    browser->events_.OnPreferredSize(NumberOf(message, "width"), NumberOf(message, "height"));
  } else if (kind == "form") {
    GatheredForm form;
    form.number = NumberOf(message, "number");
    form.method = TextOf(message, "method");
    form.encoding = TextOf(message, "encoding");
    form.target = WithoutQuery(TextOf(message, "target"));
    browser->gatheredForms_.push_back(std::move(form));
    if (browser->gatheredForms_.size() > 16) browser->gatheredForms_.pop_front();
  } else if (kind == "unfilled") {
    const std::string name = TextOf(message, "name");
    g_autofree char* warning = g_strdup_printf(_("--fill: the page has no field named '%s'"), name.c_str());
    Warn(warning);
  } else if (kind == "close-key-seen") {
    browser->closeKeySeen_ = true;
  } else if (kind == "files-emptied") {
    const int number = NumberOf(message, "number");
    for (GatheredForm& form : browser->gatheredForms_)
      if (form.number == number) form.filesEmptied = true;
  }
}

Navigation WebKitView::NavigationTo(const std::string& url, std::string body) const {
  Navigation navigation;
  navigation.url = url;
  navigation.body = std::move(body);
  navigation.fromForm = lastNavigationWasForm_;
  navigation.bodyEncoding = lastNavigationWasForm_ && !lastEncoding_.empty() ? lastEncoding_ : pageEncoding_;
  // A GET form writes its entries into the query in its own encoding.
  navigation.queryEncoding = lastNavigationWasForm_ && !lastNavigationPosted_ ? navigation.bodyEncoding : pageEncoding_;
  return navigation;
}

}  // namespace formsnare
