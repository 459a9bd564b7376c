#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <webkit2/webkit2.h>

#include "capture/toolkit.h"
#include "ui/gobject_ref.h"
#include "ui/helper_processes.h"
#include "ui/new_window_submissions.h"
#include "ui/page_text_decoder.h"
#include "ui/submission_reader.h"
#include "ui/type_ahead.h"

namespace formsnare {

// The web view on WebKitGTK: the page's load, started once the window has
// been drawn, and what the engine says of it, turned into the session's
// events.
//
// Every navigation decision WebKit asks for (start load, links, scripts,
// form submissions, frames, new-window requests) is raised as OnNavigation,
// with the encodings the page scripts reported, except server-side
// redirects and jumps within the page; a form submission that sends a body
// (to an http, https or file address) only once its request has been read
// where it is stopped (SubmissionReader), and one into a new window is built
// in a view that is never shown (NewWindowSubmissions). A failed load, an
// HTTP status of 400 or more for a frame's document, and a load that ends
// without showing anything are raised as OnLoadFailed; a crashed web process
// or a dead network process as OnPageLost. The engine's set-up is
// engine_setup's, what the window offers around the page page_chrome's.
class WebKitView final : public WebView {
 public:
  // Keys typed ahead are given to the page once it is ready for them.
  WebKitView(GtkLayout* container, CaptureEvents& events, TypeAhead& typeAhead);
  ~WebKitView() override;
  WebKitView(const WebKitView&) = delete;
  WebKitView& operator=(const WebKitView&) = delete;

  void Load(const std::string& url) override;
  void LoadHtml(std::string html, const std::string& encoding, const std::string& baseAddress) override;
  void DecodeTexts(const std::vector<std::pair<std::string, std::string>>& sentAndEncoding, DecodedTexts done) override;
  void PrefillFields(const std::vector<std::pair<std::string, std::string>>& fills) override;
  void ReportPreferredSize() override;
  Rect Bounds() const override { return bounds_; }
  void SetBounds(const Rect& bounds) override;

 private:
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer self);
  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self);
  static void OnWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer self);
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self);
  static void OnResponsiveChanged(GObject*, GParamSpec*, gpointer self);
  // Escape or Ctrl+W went on to the page: it may take the key, unless its
  // process does not answer (a script in a loop), or it answers with one
  // alert after another.
  void CloseKeyGivenToPage();
  // The top frame's script of a dialog's ways: focus, Tab, --fill, --fit.
  void AddDialogBehaviour();
  // Whether the navigation only moves to a fragment of the page shown.
  bool IsFragmentJump(WebKitNavigationAction* action) const;
  // A helper process died: the page can no longer be shown or submitted.
  void ReportDeadPage(const char* reason);
  // Once the page's process runs: whether it is sandboxed (checked once; a
  // page that is not ends the run as a lost page).
  bool CheckSandbox();
  static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self);
  static void OnFormMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);

  // Creates the engine's context and view, inside the window.
  void CreateView();
  // Starts what Load or LoadHtml asked for: now, or once the view exists.
  void LoadWhenReady();
  void StartLoad();
  static gboolean OnStart(gpointer self);
  static gboolean OnStartText(gpointer self);
  static gboolean OnFirstDraw(GtkWidget*, cairo_t*, gpointer self);
  void StopWaitingForDraw();

  gboolean DecideNavigation(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);
  gboolean DecideResponse(WebKitPolicyDecision* decision);
  // The navigation to raise, with the latest form's or the page's encodings.
  Navigation NavigationTo(const std::string& url, std::string body) const;
  // Whether the navigation is a form submission that sends a request body.
  bool CarriesBody(WebKitNavigationAction* action) const;

  GtkLayout* container_;
  CaptureEvents& events_;
  TypeAhead& typeAhead_;
  // Gives the typed-ahead keys to a page that loaded but never said it is
  // ready (a document the top frame's script does not run in).
  guint keysFallbackSource_ = 0;
  Rect bounds_;
  GObjectRef<WebKitWebContext> context_;
  GObjectRef<WebKitUserContentManager> content_;
  GObjectRef<WebKitWebView> view_;  // created once the window has been drawn
  std::unique_ptr<SubmissionReader> submissions_;
  std::unique_ptr<NewWindowSubmissions> newWindowSubmissions_ = std::make_unique<NewWindowSubmissions>();
  PageTextDecoder decoder_;
  std::vector<std::pair<std::string, std::string>> fills_;
  bool reportSize_ = false;
  std::string pendingAddress_;              // the address to load once the view exists
  std::optional<std::string> pendingPage_;  // or the page's text, shown at that address
  std::string pendingType_;                 // and the text's media type
  std::string pendingEncoding_;             // and encoding (empty: the engine's default)
  // A page's text at a local address: that address is asked first (and its
  // navigation refused), so that the page may navigate to local addresses.
  bool primed_ = false, priming_ = false;
  guint startSource_ = 0;
  gulong drawHandler_ = 0;  // waiting for the window's first drawing
  // The latest form submission's method and character encoding; the page's
  // own encoding; whether the latest navigation raised was a form's.
  std::string lastMethod_;
  std::string lastEncoding_;
  // The forms whose entries were gathered lately (a submission's, or a
  // page's own new FormData): their target, method and encoding, the newest
  // last. A submission's navigation takes the method and encoding of the
  // newest one that goes where it goes.
  struct GatheredForm {
    int number = 0;  // of its formdata event, counted in its frame
    std::string target, method, encoding;
    bool filesEmptied = false;  // its event came to its end with no file's content
  };
  std::deque<GatheredForm> gatheredForms_;
  // Takes the method and encoding of the form gathered for the target;
  // whether that form's event ended with every file emptied.
  bool TakeFormOf(const std::string& navigationTarget);
  std::string pageEncoding_ = "UTF-8";
  bool lastNavigationWasForm_ = false;
  bool lastNavigationPosted_ = false;  // ... and sent a body
  HelperProcessWatch networkProcess_{"WebKitNetworkProcess"};
  // Navigation decisions raised so far, and at the start of the latest load.
  unsigned decisions_ = 0, decisionsAtLoadStart_ = 0;
  std::string loadAddress_;  // what the latest load set out to show
  bool loadCommitted_ = false;
  bool loadReported_ = false;  // a failure of the latest load has been raised
  bool sandboxChecked_ = false;
  // The latest Escape or Ctrl+W given to the page, and whether the page's
  // script has seen it since; the latest script dialog shown (monotonic
  // microseconds).
  gint64 closeKeyGiven_ = 0, dialogShown_ = 0;
  bool closeKeySeen_ = true;
};

}  // namespace formsnare
