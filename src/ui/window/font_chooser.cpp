#include "ui/window/font_chooser.h"

#include <memory>

#include "ui/glue/callback_guard.h"

namespace formsnare {

namespace {

struct FontChoice {
  std::function<void(std::string)> chosen;
};

void OnFontResponse(GtkDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<FontChoice> choice(static_cast<FontChoice*>(data));
  std::string font;
  if (response == GTK_RESPONSE_OK) {
    g_autofree char* name = gtk_font_chooser_get_font(GTK_FONT_CHOOSER(dialog));
    if (name) font = name;
  }
  gtk_widget_destroy(GTK_WIDGET(dialog));
  choice->chosen(std::move(font));
}

}  // namespace

void RunFontChooser(GtkWindow* parent, const std::string& title, const std::string& current,
                    std::function<void(std::string)> chosen) {
  // The chooser's list is built by type name; GTK leaves these two types
  // unregistered until something asks for them, and the list would be
  // built of nothing (and crash).
  g_type_ensure(PANGO_TYPE_FONT_FAMILY);
  g_type_ensure(PANGO_TYPE_FONT_FACE);
  GtkWidget* dialog = gtk_font_chooser_dialog_new(title.c_str(), parent);
  if (!current.empty()) gtk_font_chooser_set_font(GTK_FONT_CHOOSER(dialog), current.c_str());
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  g_signal_connect(dialog, "response", G_CALLBACK((Guarded<OnFontResponse>)), new FontChoice{std::move(chosen)});
  gtk_widget_show(dialog);
}

}  // namespace formsnare
