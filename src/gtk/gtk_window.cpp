#include "gtk/gtk_window.h"

#include <algorithm>
#include <cstring>
#ifdef FORMSNARE_BENCH_LOG
#include <cstdio>
#endif

GtkNativeWindow::GtkNativeWindow() {
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  g_object_ref_sink(window_);
  layout_ = GTK_LAYOUT(gtk_layout_new(nullptr, nullptr));
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(layout_));
  g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
  g_signal_connect(layout_, "size-allocate", G_CALLBACK(OnLayoutAllocate), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(OnConfigure), this);
#ifdef FORMSNARE_BENCH_LOG
  g_signal_connect(window_, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer) {
    static bool logged = false;
    // On the monotonic clock, as the benchmark times the start.
    if (!logged) std::fprintf(stderr, "window-drawn %.3f\n", g_get_monotonic_time() / 1000.0);
    logged = true;
    return FALSE;
  }), nullptr);
#endif
}

GtkNativeWindow::~GtkNativeWindow() {
  if (resizeSource_) g_source_remove(resizeSource_);
  g_signal_handlers_disconnect_by_data(window_, this);
  g_signal_handlers_disconnect_by_data(layout_, this);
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
  Apply();
}

void GtkNativeWindow::Apply() {
  // The position is the frame's top-left corner (GTK's default gravity);
  // the size asked of GTK is the client area's.
  gtk_window_move(window_, bounds_.Left, bounds_.Top);
  // GTK knows no empty window; the smallest it can have is one pixel.
  gtk_window_resize(window_, std::max(1, bounds_.Width - extents_.left - extents_.right),
                    std::max(1, bounds_.Height - extents_.top - extents_.bottom));
}

TRect GtkNativeWindow::ClientArea() const { return {0, 0, clientWidth_, clientHeight_}; }

void GtkNativeWindow::Show() {
  gtk_widget_show_all(GTK_WIDGET(window_));
}

GtkNativeWindow::Extents GtkNativeWindow::FrameExtents() const {
  // Only an X11 window manager says how large its frame is. (Named, not
  // tested with GDK_IS_X11_WINDOW: the X headers would clash with ours.)
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(window_));
  if (!window || std::strcmp(G_OBJECT_TYPE_NAME(window), "GdkX11Window") != 0) return {};
  GdkRectangle frame;
  gdk_window_get_frame_extents(window, &frame);
  int x = 0, y = 0;
  gdk_window_get_origin(window, &x, &y);
  int width = gdk_window_get_width(window), height = gdk_window_get_height(window);
  Extents extents{x - frame.x, y - frame.y, frame.x + frame.width - x - width, frame.y + frame.height - y - height};
  if (extents.left < 0 || extents.top < 0 || extents.right < 0 || extents.bottom < 0) return {};
  return extents;
}

gboolean GtkNativeWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<GtkNativeWindow*>(self);
  if (window->OnCloseRequest) window->OnCloseRequest();
  return TRUE;  // the window stays until the application's end phase
}

void GtkNativeWindow::OnLayoutAllocate(GtkWidget*, GdkRectangle* allocation, gpointer self) {
  auto* window = static_cast<GtkNativeWindow*>(self);
  if (allocation->width == window->clientWidth_ && allocation->height == window->clientHeight_) return;
  window->clientWidth_ = allocation->width;
  window->clientHeight_ = allocation->height;
  // Raised once this allocation is over: a size the form asks of the
  // controls now would come too late for it, and be lost.
  if (!window->resizeSource_) window->resizeSource_ = g_idle_add_full(G_PRIORITY_HIGH_IDLE, RaiseResize, self, nullptr);
}

gboolean GtkNativeWindow::RaiseResize(gpointer self) {
  auto* window = static_cast<GtkNativeWindow*>(self);
  window->resizeSource_ = 0;
  if (window->OnResize) window->OnResize();
  return G_SOURCE_REMOVE;
}

gboolean GtkNativeWindow::OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer self) {
  auto* window = static_cast<GtkNativeWindow*>(self);
  // Once the window manager has put its frame around the window, the
  // window is sized again so that the frame has the size asked for.
  // (While the window manager reparents the window, the frame may seem to
  // be gone for a moment: that is no new frame.)
  Extents extents = window->FrameExtents();
  if (!(extents == window->extents_) && !(extents == Extents{})) {
    window->extents_ = extents;
    window->Apply();
  }
  return FALSE;
}
