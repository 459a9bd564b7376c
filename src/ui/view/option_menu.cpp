#include "ui/view/option_menu.h"

#include <gtk/gtk.h>

#include "ui/glue/callback_guard.h"

namespace formsnare {

namespace {

constexpr const char* IndexKey = "formsnare-option-index";
constexpr const char* OptionsKey = "formsnare-option-menu";

WebKitOptionMenu* OptionsOf(GtkWidget* popup) {
  return static_cast<WebKitOptionMenu*>(g_object_get_data(G_OBJECT(popup), OptionsKey));
}

void OnItemActivated(GtkMenuItem* item, gpointer popup) {
  const guint index = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), IndexKey));
  webkit_option_menu_activate_item(OptionsOf(GTK_WIDGET(popup)), index);
}

// After the menu has gone (an item's "activate" comes after "deactivate"):
// the engine is told the list is closed, and the menu is destroyed.
gboolean OnClosedLater(gpointer popup) {
  if (WebKitOptionMenu* options = OptionsOf(GTK_WIDGET(popup))) {
    g_signal_handlers_disconnect_by_data(options, popup);
    webkit_option_menu_close(options);
  }
  gtk_widget_destroy(GTK_WIDGET(popup));
  g_object_unref(popup);
  return G_SOURCE_REMOVE;
}

void OnDeactivated(GtkMenuShell* popup, gpointer) {
  g_signal_handlers_disconnect_by_func(popup, reinterpret_cast<gpointer>(Guarded<OnDeactivated>), nullptr);
  g_idle_add(Guarded<OnClosedLater>, g_object_ref(popup));
}

// The page closed the list itself (the control went away, a script).
void OnEngineClosed(WebKitOptionMenu*, gpointer popup) { gtk_menu_shell_deactivate(GTK_MENU_SHELL(popup)); }

}  // namespace

gboolean ShowOptionMenu(WebKitWebView* view, WebKitOptionMenu* options, GdkEvent* event, GdkRectangle* rectangle,
                        gpointer) {
  GtkWidget* popup = gtk_menu_new();
  // What the list is to the window manager and to other tools.
  g_object_set(popup, "menu-type-hint", GDK_WINDOW_TYPE_HINT_DROPDOWN_MENU, nullptr);
  g_object_set_data_full(G_OBJECT(popup), OptionsKey, g_object_ref(options), g_object_unref);
  GtkWidget* current = nullptr;
  const guint count = webkit_option_menu_get_n_items(options);
  for (guint index = 0; index < count; ++index) {
    WebKitOptionMenuItem* option = webkit_option_menu_get_item(options, index);
    const char* label = webkit_option_menu_item_get_label(option);
    GtkWidget* item = gtk_menu_item_new_with_label(label ? label : "");
    if (webkit_option_menu_item_is_group_label(option) || !webkit_option_menu_item_is_enabled(option))
      gtk_widget_set_sensitive(item, FALSE);
    if (const char* tooltip = webkit_option_menu_item_get_tooltip(option)) gtk_widget_set_tooltip_text(item, tooltip);
    g_object_set_data(G_OBJECT(item), IndexKey, GUINT_TO_POINTER(index));
    g_signal_connect(item, "activate", G_CALLBACK((Guarded<OnItemActivated>)), popup);
    gtk_widget_show(item);
    gtk_menu_shell_append(GTK_MENU_SHELL(popup), item);
    if (webkit_option_menu_item_is_selected(option)) current = item;
  }
  g_signal_connect(popup, "deactivate", G_CALLBACK((Guarded<OnDeactivated>)), nullptr);
  g_signal_connect(options, "close", G_CALLBACK((Guarded<OnEngineClosed>)), popup);
  gtk_widget_set_size_request(popup, rectangle->width, -1);
  gtk_menu_attach_to_widget(GTK_MENU(popup), GTK_WIDGET(view), nullptr);
  // GTK grabs the keyboard and pointer for a menu through the event that
  // opened it; opened from the keyboard, the engine may give none: then a
  // key press of the keyboard the user has.
  GdkEvent* opening = event ? event : webkit_option_menu_get_event(options);
  g_autoptr(GdkEvent) keyPress = nullptr;
  if (!opening) {
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view));
    keyPress = gdk_event_new(GDK_KEY_PRESS);
    keyPress->key.window = GDK_WINDOW(g_object_ref(window));
    keyPress->key.time = GDK_CURRENT_TIME;
    gdk_event_set_device(keyPress, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_window_get_display(window))));
    opening = keyPress;
  }
  gtk_menu_popup_at_rect(GTK_MENU(popup), gtk_widget_get_window(GTK_WIDGET(view)), rectangle, GDK_GRAVITY_SOUTH_WEST,
                         GDK_GRAVITY_NORTH_WEST, opening);
  // The current choice has the highlight: Return keeps it, arrows move from it.
  if (current) gtk_menu_shell_select_item(GTK_MENU_SHELL(popup), current);
  return TRUE;
}

}  // namespace formsnare
