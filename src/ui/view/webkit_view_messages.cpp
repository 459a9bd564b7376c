// What the page scripts tell the web view, and the path chooser they ask
// for; the texts they decode.
#include <memory>

#include <glib/gi18n.h>
#include <nlohmann/json.hpp>

#include "system/diagnostics.h"
#include "system/path_state.h"
#include "system/text_format.h"
#include "ui/scripts/page_message.h"
#include "ui/view/webkit_view.h"
#include "ui/view/webkit_view_private.h"
#include "ui/window/file_chooser.h"
#include "ui/window/font_chooser.h"

namespace formsnare {

void WebKitView::DecodeTexts(const std::vector<std::pair<std::string, std::string>>& sentAndEncoding,
                             DecodedTexts done) {
  decoder_.Decode(view_.get(), CaptureWorld, sentAndEncoding, std::move(done));
}

void WebKitView::OnPageMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer route) {
  const auto* to = static_cast<const MessageRoute*>(route);
  to->view->Handle(PageMessage(to->kind, webkit_javascript_result_get_js_value(result)));
}

void WebKitView::Handle(const PageMessage& message) {
  switch (message.Kind()) {
    case PageMessageKind::Ready:
      typeAhead_.PageReady();
      formReady_ = true;
      SendUpdates();
      break;
    case PageMessageKind::CloseKeySeen:
      busyPage_.CloseKeySeen();
      break;
    case PageMessageKind::Page:
      forms_.SetPageEncoding(message.Text("encoding"));
      break;
    case PageMessageKind::Size:
      events_.OnPreferredSize(message.Number("width"), message.Number("height"));
      break;
    case PageMessageKind::Unfilled:
      Warn(Printf(_("--fill: the page has no field named '%s'"), message.Text("name").c_str()));
      break;
    case PageMessageKind::Form:
      forms_.Gathered(message.Number("number"), message.Text("method"), message.Text("encoding"),
                      message.Text("target"));
      break;
    case PageMessageKind::FilesEmptied:
      forms_.FilesEmptied(message.Number("number"));
      break;
    case PageMessageKind::Choose:
      if (pathChoosers_)
        ChoosePaths(message.Text("field"),
                    {message.Text("mode"), message.Text("accept"), message.Text("current"), message.Text("title")});
      break;
    case PageMessageKind::CheckPaths:
      if (pathChoosers_) CheckPaths(message.Text("paths"));
      break;
    case PageMessageKind::MoreTime:
      if (pathChoosers_) events_.OnMoreTimeAsked();
      break;
    case PageMessageKind::NotInForm:
      Warn(Printf(_("--listen: the form has no field named '%s'"), message.Text("name").c_str()));
      break;
  }
}

void WebKitView::UpdateForm(const std::string& update) {
  updates_.push_back(update);
  if (formReady_) SendUpdates();
}

void WebKitView::SendUpdates() {
  // In their order: each call runs in the page after the one before.
  for (const std::string& update : updates_) {
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    g_variant_dict_insert(&arguments, "update", "s", update.c_str());
    CallInCaptureWorld(view_.get(), "formsnareUpdate(JSON.parse(update));", arguments);
  }
  updates_.clear();
}

void WebKitView::CheckPaths(const std::string& asked) {
  // Each field's first path that is not what the field asks for says why.
  nlohmann::json answers = nlohmann::json::array();
  for (const nlohmann::json& field : nlohmann::json::parse(asked)) {
    const std::string kind = field.at("kind").get<std::string>();
    PathProblem problem = PathProblem::None;
    for (const nlohmann::json& path : field.at("paths"))
      if (problem == PathProblem::None) problem = ProblemOfPath(kind, path.get<std::string>());
    answers.push_back(
        {{"field", field.at("field")}, {"paths", field.at("paths")}, {"problem", PathProblemName(problem)}});
  }
  const std::string list = answers.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "answers", "s", list.c_str());
  CallInCaptureWorld(view_.get(), "formsnarePathsChecked(JSON.parse(answers));", arguments);
}

void WebKitView::ChoosePaths(const std::string& field, const PathRequest& request) {
  // One chooser at a time: a second click while it opens asks for nothing.
  if (choosing_) return;
  choosing_ = true;
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view_.get()));
  GtkWindow* parent = gtk_widget_is_toplevel(toplevel) ? GTK_WINDOW(toplevel) : nullptr;
  std::weak_ptr<int> alive = alive_;
  auto chosen = [this, alive, field](const std::vector<std::string>& values) {
    if (alive.expired()) return;
    choosing_ = false;
    if (values.empty() || !view_) return;
    // The values come as the function's arguments, not as its source (a
    // list as JSON text: the engine passes texts, numbers and dictionaries
    // only).
    const std::string list = nlohmann::json(values).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    g_autofree char* id = g_utf8_make_valid(field.c_str(), static_cast<gssize>(field.size()));
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    g_variant_dict_insert(&arguments, "field", "s", id);
    g_variant_dict_insert(&arguments, "paths", "s", list.c_str());
    CallInCaptureWorld(view_.get(), "formsnareChosen(field, JSON.parse(paths));", arguments);
  };
  if (request.mode == "font")
    RunFontChooser(parent, request.title, request.current, [chosen](const std::string& font) {
      chosen(font.empty() ? std::vector<std::string>{} : std::vector<std::string>{font});
    });
  else
    RunPathChooser(parent, request, chosen);
}
}  // namespace formsnare
