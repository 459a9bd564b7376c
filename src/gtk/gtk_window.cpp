#include "gtk/gtk_window.h"

#include <algorithm>

GtkNativeWindow::GtkNativeWindow() {
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  g_object_ref_sink(window_);
  layout_ = GTK_LAYOUT(gtk_layout_new(nullptr, nullptr));
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(layout_));
  g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
  g_signal_connect(window_, "size-allocate", G_CALLBACK(OnSizeAllocate), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(OnConfigure), this);
}

GtkNativeWindow::~GtkNativeWindow() {
  g_signal_handlers_disconnect_by_data(window_, this);
  gtk_widget_destroy(GTK_WIDGET(window_));
  g_object_unref(window_);
}

void GtkNativeWindow::SetCaption(const std::string& caption) {
  gtk_window_set_title(window_, caption.c_str());
}

void GtkNativeWindow::SetColor(TColor color) {
  // The theme's "view" style is the colour of text views and lists: the
  // window colour. Without it the window has the theme's dialog colour.
  GtkStyleContext* style = gtk_widget_get_style_context(GTK_WIDGET(window_));
  if (color == TColor::clWindow)
    gtk_style_context_add_class(style, GTK_STYLE_CLASS_VIEW);
  else
    gtk_style_context_remove_class(style, GTK_STYLE_CLASS_VIEW);
}

TRect GtkNativeWindow::Bounds() const { return bounds_; }

void GtkNativeWindow::SetBounds(const TRect& bounds) {
  bounds_ = bounds;
  gtk_window_move(window_, bounds.Left, bounds.Top);
  // GTK knows no empty window; the smallest it can have is one pixel.
  gtk_window_resize(window_, std::max(1, bounds.Width), std::max(1, bounds.Height));
}

void GtkNativeWindow::Show() {
  gtk_widget_show_all(GTK_WIDGET(window_));
}

gboolean GtkNativeWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<GtkNativeWindow*>(self);
  if (window->OnCloseRequest) window->OnCloseRequest();
  return TRUE;  // the window stays until the application's end phase
}

void GtkNativeWindow::OnSizeAllocate(GtkWidget*, GdkRectangle* allocation, gpointer self) {
  auto* window = static_cast<GtkNativeWindow*>(self);
  if (allocation->width == window->allocatedWidth_ && allocation->height == window->allocatedHeight_)
    return;
  window->allocatedWidth_ = allocation->width;
  window->allocatedHeight_ = allocation->height;
  window->bounds_.Width = allocation->width;
  window->bounds_.Height = allocation->height;
  if (window->OnResize) window->OnResize();
}

gboolean GtkNativeWindow::OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer self) {
  auto* window = static_cast<GtkNativeWindow*>(self);
  int left = 0, top = 0;
  gtk_window_get_position(window->window_, &left, &top);
  window->bounds_.Left = left;
  window->bounds_.Top = top;
  return FALSE;
}
