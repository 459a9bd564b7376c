#pragma once

#include <optional>
#include <string>

#include <webkit2/webkit2.h>

#include "gtk/helper_process_watch.h"
#include "forms/web_browser.h"

// The browser control over a WebKitWebView.
//
// Every navigation decision WebKit asks for (start load, links, scripts,
// form submissions, frames, new-window requests) is raised as
// OnBeforeNavigate2, except server-side redirects. A failed load, an HTTP
// status of 400 or more for a frame's document, and a crashed web process
// are raised as OnNavigateError. Nothing is kept on disk, no second window
// is ever opened and nothing is downloaded.
class WebKitBrowser : public TWebBrowser {
 public:
  explicit WebKitBrowser(GtkLayout* container);
  ~WebKitBrowser() override;

  void Navigate2(const std::string& url) override;
  void LoadPage(std::string html, const std::string& encoding, const std::string& baseUrl) override;
  std::string SubmissionEncoding() const override;
  TRect Bounds() const override { return bounds_; }
  void SetBounds(const TRect& bounds) override;

 private:
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self);
  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                               gpointer self);
  static void OnWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason,
                                     gpointer self);
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                WebKitHitTestResult*, gpointer);
  static gboolean OnPrint(WebKitWebView*, WebKitPrintOperation*, gpointer);
  // Whether the navigation only moves to a fragment of the page shown.
  bool IsFragmentJump(WebKitNavigationAction* action) const;
  static void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer);
  // A helper process died: the page can no longer be shown or submitted.
  void ReportDeadPage();
  static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self);
  static void OnBodyMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                            gpointer self);

  // Creates the engine's context and view, inside the window.
  void CreateView();
  // Starts what Navigate2 or LoadPage asked for: now, or once the view exists.
  void LoadWhenReady();
  void StartLoad();
  static gboolean OnStart(gpointer self);
  static gboolean OnFirstDraw(GtkWidget*, cairo_t*, gpointer self);
  void StopWaitingForDraw();

  gboolean DecideNavigation(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);
  gboolean DecideResponse(WebKitPolicyDecision* decision);
  // Whether the navigation is a form submission that sends a request body.
  bool CarriesBody(WebKitNavigationAction* action) const;

  // Raise the control's events.
  bool RaiseBeforeNavigate2(const std::string& url, const std::string& postData);
  bool RaiseNavigateError(const std::string& url);

  GtkLayout* container_;
  TRect bounds_;
  WebKitWebContext* context_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  WebKitWebView* view_ = nullptr;
  std::string pendingAddress_;  // the address to load once the view exists
  std::optional<std::string> pendingPage_;  // or the page's text, shown at that address
  std::string pendingEncoding_;             // and the text's encoding
  guint startSource_ = 0;
  gulong drawHandler_ = 0;  // waiting for the window's first drawing
  // The latest form submission's method, character encoding and serialized
  // body; the page's own encoding; whether the latest navigation raised was
  // a form's.
  std::string lastMethod_;
  std::string lastEncoding_;
  std::string lastBody_;
  std::string pageEncoding_ = "UTF-8";
  bool lastNavigationWasForm_ = false;
  HelperProcessWatch networkProcess_{"WebKitNetworkProcess"};
  // Navigation decisions raised so far, and at the start of the latest load.
  unsigned decisions_ = 0, decisionsAtLoadStart_ = 0;
  std::string loadAddress_;  // what the latest load set out to show
  bool loadCommitted_ = false;
  bool loadReported_ = false;  // a failure of the latest load has been raised
};
