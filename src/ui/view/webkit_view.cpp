// The web view's creation and its page's load; the navigation policy, the
// load's watch and the page's messages are in webkit_view_*.cpp.
#include "ui/view/webkit_view.h"

#include <memory>

#include "ui/glue/callback_guard.h"
#include "ui/scripts/dialog_behaviour_script.h"
#include "ui/scripts/form_encoding_script.h"
#include "ui/scripts/script_call.h"
#include "ui/submissions/request_body.h"
#include "ui/view/engine_setup.h"
#include "ui/view/option_menu.h"
#include "ui/view/page_chrome.h"
#include "ui/view/webkit_view_private.h"
#include "ui/window/file_chooser.h"

namespace formsnare {

WebKitView::WebKitView(GtkLayout* container, CaptureEvents& events, TypeAhead& typeAhead,
                       std::unique_ptr<WarmEngine> warm)
    : container_(container), events_(events), warm_(std::move(warm)), typeAhead_(typeAhead) {
  typeAhead_.WatchCloseKeys([this] {
    const bool responsive = !view_ || webkit_web_view_get_is_web_process_responsive(view_.get());
    if (busyPage_.CloseKeyGiven(g_get_monotonic_time(), responsive)) events_.OnCloseRequested();
  });
}

void WebKitView::PrefillFields(const std::vector<std::pair<std::string, std::string>>& fills) { fills_ = fills; }

void WebKitView::ReportPreferredSize() { reportSize_ = true; }

void WebKitView::OfferPathChoosers() { pathChoosers_ = true; }

void WebKitView::ShowTimeLeft(int milliseconds, bool moreTime) {
  // The page's clock is the wall clock: the end as a moment on it.
  timeLimit_ = {{"deadline", static_cast<double>(g_get_real_time()) / 1000 + milliseconds}, {"moreTime", moreTime}};
  if (!view_) return;  // the page's script gets it when it is added
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "deadline", "d", timeLimit_["deadline"].get<double>());
  CallInCaptureWorld(view_.get(), "formsnareTimeLeft(deadline);", arguments);
}

void WebKitView::AddDialogBehaviour() {
  nlohmann::json fills = nlohmann::json::array();
  for (const auto& [name, value] : fills_) fills.push_back(nlohmann::json::array({name, value}));
  const std::string source = ScriptCalledWith(DialogBehaviourScript, {{"fills", fills},
                                                                      {"reportSize", reportSize_},
                                                                      {"pathChoosers", pathChoosers_},
                                                                      {"timeLimit", timeLimit_},
                                                                      {"channels", PageChannels()}});
  g_autoptr(WebKitUserScript) script =
      webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, CaptureWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(content_.get(), script);
}

void WebKitView::CreateView() {
  if (warm_) {
    context_ = GObjectRef<WebKitWebContext>::Share(warm_->Context());
  } else {
    context_.reset(NewFormContext(page_.Address()));
  }

  submissions_ = std::make_unique<SubmissionReader>(
      context_.get(),
      [this](const std::string& target, const std::string& contentType, std::string body) {
        forms_.Posted();
        events_.OnNavigation(forms_.NavigationTo(target, UrlEncodedBody(contentType, std::move(body))));
      },
      [this](const std::string& target, const std::string& why) { events_.OnPageLost(target, why); });

  content_.reset(webkit_user_content_manager_new());
  for (size_t i = 0; i < PageMessageHandlers.size(); ++i) {
    routes_[i] = {this, PageMessageHandlers[i].kind};
    const std::string signal = std::string("script-message-received::") + PageMessageHandlers[i].handler;
    g_signal_connect(content_.get(), signal.c_str(), G_CALLBACK((Guarded<OnPageMessage>)), &routes_[i]);
    webkit_user_content_manager_register_script_message_handler_in_world(content_.get(), PageMessageHandlers[i].handler,
                                                                         CaptureWorld);
  }
  const std::string encodingSource = ScriptCalledWith(FormEncodingScript, {{"channels", PageChannels()}});
  g_autoptr(WebKitUserScript) script =
      webkit_user_script_new_for_world(encodingSource.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, CaptureWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(content_.get(), script);
  AddDialogBehaviour();

  g_autoptr(WebKitSettings) settings = NewFormSettings();

  // A warm engine's view is related to its spare one, whose page process
  // it takes (and whose context it shares).
  gpointer created = warm_ ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", warm_->SpareView(),
                                          "user-content-manager", content_.get(), "settings", settings, nullptr)
                           : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "user-content-manager",
                                          content_.get(), "settings", settings, nullptr);
  view_.reset(WEBKIT_WEB_VIEW(g_object_ref_sink(created)));

  g_signal_connect(view_.get(), "decide-policy", G_CALLBACK((Guarded<OnDecidePolicy, RefuseDecision>)), this);
  g_signal_connect(view_.get(), "load-failed", G_CALLBACK((Guarded<OnLoadFailed, TRUE>)), this);
  g_signal_connect(view_.get(), "web-process-terminated", G_CALLBACK((Guarded<OnWebProcessTerminated>)), this);
  g_signal_connect(view_.get(), "create", G_CALLBACK((Guarded<OnCreate>)), this);
  g_signal_connect(view_.get(), "load-changed", G_CALLBACK((Guarded<OnLoadChanged>)), this);
  g_signal_connect(view_.get(), "script-dialog", G_CALLBACK((Guarded<OnScriptDialog, TRUE>)), this);
  g_signal_connect(view_.get(), "notify::is-web-process-responsive", G_CALLBACK((Guarded<OnResponsiveChanged>)), this);
  g_signal_connect(view_.get(), "run-file-chooser", G_CALLBACK((Guarded<RunFileChooser, TRUE>)), nullptr);
  g_signal_connect(view_.get(), "show-option-menu", G_CALLBACK((Guarded<ShowOptionMenu>)), nullptr);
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
  for (MessageRoute& route : routes_) g_signal_handlers_disconnect_by_data(content_.get(), &route);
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
}  // namespace formsnare
