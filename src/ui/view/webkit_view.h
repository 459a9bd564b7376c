#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <webkit2/webkit2.h>
#include <nlohmann/json.hpp>

#include "capture/toolkit.h"
#include "ui/glue/gobject_ref.h"
#include "ui/host/helper_processes.h"
#include "ui/scripts/page_message.h"
#include "ui/scripts/page_text_decoder.h"
#include "ui/submissions/gathered_forms.h"
#include "ui/submissions/submission_reader.h"
#include "ui/view/busy_page_close.h"
#include "ui/view/first_draw_wait.h"
#include "ui/view/load_watch.h"
#include "ui/view/new_window_submissions.h"
#include "ui/view/page_to_load.h"
#include "ui/view/warm_engine.h"
#include "ui/window/file_chooser.h"
#include "ui/window/type_ahead.h"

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
// or a dead network process as OnPageLost. This class connects the
// engine's signals and decides what they mean, over four files that share
// webkit_view_private.h: the view's creation and load (webkit_view.cpp),
// the navigation policy (webkit_view_navigation.cpp), the load's watch
// (webkit_view_load.cpp) and the page scripts' messages
// (webkit_view_messages.cpp). Parts of its own do the rest: the engine's
// set-up is engine_setup's, what the window offers around the page
// page_chrome's, how the page is started page_to_load's, the forms'
// encodings gathered_forms', the loads that showed nothing load_watch's, a
// busy page's close keys busy_page_close's.
class WebKitView final : public WebView {
 public:
  // Keys typed ahead are given to the page once it is ready for them.
  // `warm`: a page engine started ahead of the run, whose context and page
  // process the view takes; none to start its own.
  WebKitView(GtkLayout* container, CaptureEvents& events, TypeAhead& typeAhead,
             std::unique_ptr<WarmEngine> warm = nullptr);
  ~WebKitView() override;
  WebKitView(const WebKitView&) = delete;
  WebKitView& operator=(const WebKitView&) = delete;

  void Load(const std::string& url) override;
  void LoadHtml(std::string html, const std::string& encoding, const std::string& baseAddress) override;
  void DecodeTexts(const std::vector<std::pair<std::string, std::string>>& sentAndEncoding, DecodedTexts done) override;
  void PrefillFields(const std::vector<std::pair<std::string, std::string>>& fills) override;
  void ReportPreferredSize() override;
  void OfferPathChoosers() override;
  void ShowTimeLeft(int milliseconds, bool moreTime) override;
  void UpdateForm(const std::string& update) override;
  Rect Bounds() const override { return bounds_; }
  void SetBounds(const Rect& bounds) override;

 private:
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer self);
  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self);
  static void OnWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer self);
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self);
  static gboolean OnNextStep(gpointer self);
  static gboolean OnKeysFallbackDue(gpointer self);
  static void OnResponsiveChanged(GObject*, GParamSpec*, gpointer self);
  static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self);
  // A page script's message, with its kind's route as data.
  static void OnPageMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer route);
  void Handle(const PageMessage& message);
  // A path field's chooser; the chosen paths go into the field.
  void ChoosePaths(const std::string& field, const PathRequest& request);
  // Whether the paths of the form's path fields are what the fields ask for
  // (a list from the page as JSON text): the page gets each field's answer.
  void CheckPaths(const std::string& asked);
  // The caller's updates held until the form is ready, given to it.
  void SendUpdates();

  // Creates the engine's context and view, inside the window.
  void CreateView();
  // The top frame's script of a dialog's ways: focus, Tab, --fill, --fit.
  void AddDialogBehaviour();
  // Starts what Load or LoadHtml asked for: now, or once the view exists.
  void LoadWhenReady();
  // Gives the typed-ahead keys to a page that loaded but never said it is
  // ready (a document the top frame's script does not run in).
  void GiveKeysSoon();

  gboolean DecideNavigation(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);
  gboolean DecideResponse(WebKitPolicyDecision* decision);
  // Whether the navigation is a form submission that sends a request body.
  bool CarriesBody(WebKitNavigationAction* action) const;
  // Whether the navigation only moves to a fragment of the page shown.
  bool IsFragmentJump(WebKitNavigationAction* action) const;
  // Once the page's process runs: whether it is sandboxed (checked once; a
  // page that is not ends the run as a lost page).
  bool CheckSandbox();
  // A helper process died: the page can no longer be shown or submitted.
  void ReportDeadPage(const char* reason);

  GtkLayout* container_;
  CaptureEvents& events_;
  std::unique_ptr<WarmEngine> warm_;  // goes after the view that took its page process
  TypeAhead& typeAhead_;
  Rect bounds_;
  GObjectRef<WebKitWebContext> context_;
  GObjectRef<WebKitUserContentManager> content_;
  GObjectRef<WebKitWebView> view_;  // created once the window has been drawn
  std::unique_ptr<FirstDrawWait> startWait_;
  guint nextStepSource_ = 0;  // the page's load goes on after its first step
  guint keysFallbackSource_ = 0;
  PageToLoad page_;
  std::unique_ptr<SubmissionReader> submissions_;
  std::unique_ptr<NewWindowSubmissions> newWindowSubmissions_ = std::make_unique<NewWindowSubmissions>();
  PageTextDecoder decoder_;
  std::vector<std::pair<std::string, std::string>> fills_;
  bool reportSize_ = false;
  bool pathChoosers_ = false;         // the program's own form: its path fields get choosers
  std::vector<std::string> updates_;  // the caller's, waiting for the form
  bool formReady_ = false;            // the page has said it takes keys (and updates)
  nlohmann::json timeLimit_;          // its end on the wall clock, and whether more time is offered; null: none
  bool choosing_ = false;             // a path chooser is open
  // Gone with the view: a chooser that answers later finds no view to fill.
  std::shared_ptr<int> alive_ = std::make_shared<int>();
  // The data of each message handler's signal: the view and the kind.
  struct MessageRoute {
    WebKitView* view;
    PageMessageKind kind;
  };
  std::array<MessageRoute, PageMessageHandlers.size()> routes_{};
  GatheredForms forms_;
  LoadWatch load_;
  BusyPageClose busyPage_;
  HelperProcessWatch networkProcess_{"WebKitNetworkProcess"};
  bool sandboxChecked_ = false;
};

}  // namespace formsnare
