// The web view's watch of its page: loads that fail or show nothing, the
// page's process (its sandbox, its crash, its answers), the page's own
// dialogs, and the keys typed ahead given once the page is there.
#include "capture/start_page.h"
#include "ui/glue/callback_guard.h"
#include "ui/host/page_sandbox.h"
#include "ui/view/webkit_view.h"
#include "ui/view/webkit_view_private.h"

namespace formsnare {

void WebKitView::OnResponsiveChanged(GObject*, GParamSpec*, gpointer self) {
  auto* browser = static_cast<WebKitView*>(self);
  if (browser->busyPage_.ResponsivenessChanged(g_get_monotonic_time(),
                                               webkit_web_view_get_is_web_process_responsive(browser->view_.get())))
    browser->events_.OnCloseRequested();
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
}  // namespace formsnare
