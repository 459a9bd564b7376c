// What the page scripts tell the web view, and the path chooser they ask
// for; the texts they decode.
#include <memory>

#include <glib/gi18n.h>

#include "system/diagnostics.h"
#include "system/text_format.h"
#include "ui/scripts/js_string.h"
#include "ui/scripts/page_message.h"
#include "ui/view/webkit_view.h"
#include "ui/view/webkit_view_private.h"
#include "ui/window/file_chooser.h"

namespace formsnare {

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
