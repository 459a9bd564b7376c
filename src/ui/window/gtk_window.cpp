#include "ui/window/gtk_window.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#ifdef FORMSNARE_BENCH_LOG
#include <cstdio>
#endif

#include <gdk/gdkx.h>
#include <glib-unix.h>

#include "ui/glue/callback_guard.h"

namespace formsnare {

#ifdef FORMSNARE_BENCH_LOG
namespace {

// A key pressed that no drawing of the window has shown yet.
bool keyPending = false;

gboolean LogKeyPress(GtkWidget*, GdkEventKey*, gpointer) {
  std::fprintf(stderr, "key-pressed %.3f\n", static_cast<double>(g_get_monotonic_time()) / 1000.0);
  keyPending = true;
  return FALSE;
}

// The window's first drawing, and the first after each key: how soon what
// was typed is on the screen.
gboolean LogDraw(GtkWidget*, cairo_t*, gpointer) {
  static bool logged = false;
  // On the monotonic clock, as the benchmark times the start.
  if (!logged) std::fprintf(stderr, "window-drawn %.3f\n", static_cast<double>(g_get_monotonic_time()) / 1000.0);
  if (keyPending) std::fprintf(stderr, "key-drawn %.3f\n", static_cast<double>(g_get_monotonic_time()) / 1000.0);
  logged = true;
  keyPending = false;
  return FALSE;
}

}  // namespace
#endif

GtkCaptureWindow::GtkCaptureWindow(std::unique_ptr<RunTraces> traces, CaptureEvents& events, int endSignalDescriptor)
    : traces_(std::move(traces)), events_(events) {
  window_.reset(GTK_WINDOW(g_object_ref_sink(gtk_window_new(GTK_WINDOW_TOPLEVEL))));
  // The theme's "view" style is the colour of text views and lists: the
  // page's own background, not the dialog colour.
  gtk_style_context_add_class(gtk_widget_get_style_context(GTK_WIDGET(window_.get())), GTK_STYLE_CLASS_VIEW);
  layout_ = GTK_LAYOUT(gtk_layout_new(nullptr, nullptr));
  gtk_container_add(GTK_CONTAINER(window_.get()), GTK_WIDGET(layout_));
  g_signal_connect(window_.get(), "delete-event", G_CALLBACK((Guarded<OnDelete, TRUE>)), this);
  g_signal_connect(layout_, "size-allocate", G_CALLBACK((Guarded<OnLayoutAllocate>)), this);
  g_signal_connect(window_.get(), "configure-event", G_CALLBACK((Guarded<OnConfigure>)), this);
  // After the window's own handling: a key reaches this only when the page
  // did not take it (its keydown's default not prevented).
  g_signal_connect_after(window_.get(), "key-press-event", G_CALLBACK((Guarded<OnKeyThePageLeft>)), this);
#ifdef FORMSNARE_BENCH_LOG
  // (Before the keys typed ahead are held back.)
  g_signal_connect(window_.get(), "key-press-event", G_CALLBACK(Guarded<LogKeyPress>), nullptr);
  g_signal_connect_after(window_.get(), "draw", G_CALLBACK(Guarded<LogDraw>), nullptr);
#endif
  typeAhead_ = std::make_unique<TypeAhead>(window_.get(), [this] { events_.OnCloseRequested(); });
  // A caller giving up on us still gets a well-formed result; a signal
  // that came before the loop runs is raised at its first turn.
  if (endSignalDescriptor >= 0) signalSource_ = g_unix_fd_add(endSignalDescriptor, G_IO_IN, Guarded<OnSignal>, this);
}

GtkCaptureWindow::~GtkCaptureWindow() {
  typeAhead_.reset();
  for (guint source : {resizeSource_, signalSource_, timerSource_, quitSource_, inputSource_})
    if (source) g_source_remove(source);
  CloseErrorBox();
  g_signal_handlers_disconnect_by_data(window_.get(), this);
  g_signal_handlers_disconnect_by_data(layout_, this);
  gtk_widget_destroy(GTK_WIDGET(window_.get()));
}

Monitor GtkCaptureWindow::PrimaryMonitor() const {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return {};
  GdkRectangle geometry, workArea;
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &workArea);
  return {{geometry.x, geometry.y, geometry.width, geometry.height},
          {workArea.x, workArea.y, workArea.width, workArea.height}};
}

double GtkCaptureWindow::TextScale() const {
  // The font resolution the desktop asks for (Xft.dpi, or the desktop's
  // text scaling), in logical pixels.
  double resolution = gdk_screen_get_resolution(gdk_screen_get_default());
  return resolution > 0 ? resolution / 96.0 : 1.0;
}

void GtkCaptureWindow::SetTitle(const std::string& title) { gtk_window_set_title(window_.get(), title.c_str()); }

void GtkCaptureWindow::SetBounds(const Rect& bounds) {
  bounds_ = bounds;
  Apply();
}

void GtkCaptureWindow::Apply() {
  // The position is the frame's top-left corner (GTK's default gravity);
  // the size asked of GTK is the client area's.
  gtk_window_move(window_.get(), bounds_.left, bounds_.top);
  // GTK knows no empty window; the smallest it can have is one pixel.
  gtk_window_resize(window_.get(), std::max(1, bounds_.width - extents_.left - extents_.right),
                    std::max(1, bounds_.height - extents_.top - extents_.bottom));
}

void GtkCaptureWindow::Show() { gtk_widget_show_all(GTK_WIDGET(window_.get())); }

void GtkCaptureWindow::RunLoop() {
  while (!quitReached_) g_main_context_iteration(nullptr, TRUE);
}

void GtkCaptureWindow::Quit() {
  // Queued behind what is already waiting at the default priority, so that
  // it is handled first; not at idle priority, where a page that keeps the
  // loop busy could hold the end off for ever.
  if (!quitSource_) quitSource_ = g_idle_add_full(G_PRIORITY_DEFAULT, Guarded<OnQuit>, this, nullptr);
}

gboolean GtkCaptureWindow::OnQuit(gpointer self) {
  auto* window = static_cast<GtkCaptureWindow*>(self);
  window->quitSource_ = 0;
  window->quitReached_ = true;
  // A box still waiting for its OK goes with the run.
  window->CloseErrorBox();
  return G_SOURCE_REMOVE;
}

void GtkCaptureWindow::StartTimer(int milliseconds) {
  if (timerSource_) g_source_remove(timerSource_);
  timerSource_ = g_timeout_add(static_cast<guint>(milliseconds), Guarded<OnTimerDue>, this);
}

gboolean GtkCaptureWindow::OnTimerDue(gpointer self) {
  auto* window = static_cast<GtkCaptureWindow*>(self);
  window->timerSource_ = 0;
  window->events_.OnTimer();
  return G_SOURCE_REMOVE;
}

void GtkCaptureWindow::ListenToInput() {
  if (!inputSource_)
    inputSource_ =
        g_unix_fd_add(STDIN_FILENO, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), Guarded<OnInput>, this);
}

gboolean GtkCaptureWindow::OnInput(gint descriptor, GIOCondition, gpointer self) {
  auto* window = static_cast<GtkCaptureWindow*>(self);
  // Readable: at least one byte, or the end, is there, and the read does
  // not wait.
  char bytes[65536];
  const ssize_t count = read(descriptor, bytes, sizeof bytes);
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return G_SOURCE_CONTINUE;
  if (count <= 0) {
    window->inputSource_ = 0;
    window->events_.OnInputEnded();
    return G_SOURCE_REMOVE;
  }
  window->events_.OnInput(std::string_view(bytes, static_cast<size_t>(count)));
  return G_SOURCE_CONTINUE;
}

gboolean GtkCaptureWindow::OnSignal(gint, GIOCondition, gpointer self) {
  static_cast<GtkCaptureWindow*>(self)->events_.OnEndSignal();
  return G_SOURCE_CONTINUE;
}

void GtkCaptureWindow::ShowErrorBox(const std::string& title, const std::string& text) {
  g_autofree char* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
  GtkWindow* parent = gtk_widget_get_visible(GTK_WIDGET(window_.get())) ? window_.get() : nullptr;
  GtkWidget* box = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", valid);
  gtk_window_set_title(GTK_WINDOW(box), title.c_str());
  // Answered from the main loop, as every other event is: no loop of its
  // own runs inside the handler that failed.
  g_signal_connect(box, "response", G_CALLBACK((Guarded<OnErrorBoxAnswered>)), this);
  errorBoxes_.push_back(box);
  gtk_widget_show(box);
}

void GtkCaptureWindow::OnErrorBoxAnswered(GtkDialog* box, gint, gpointer self) {
  std::erase(static_cast<GtkCaptureWindow*>(self)->errorBoxes_, GTK_WIDGET(box));
  gtk_widget_destroy(GTK_WIDGET(box));
}

void GtkCaptureWindow::CloseErrorBox() {
  const std::vector<GtkWidget*> open = std::move(errorBoxes_);
  errorBoxes_.clear();
  for (GtkWidget* box : open) {
    g_signal_handlers_disconnect_by_data(box, this);
    gtk_widget_destroy(box);
  }
}

GtkCaptureWindow::Extents GtkCaptureWindow::FrameExtents() const {
  // Only an X11 window manager says how large its frame is.
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(window_.get()));
  if (!window || !GDK_IS_X11_WINDOW(window)) return {};
  GdkRectangle frame;
  gdk_window_get_frame_extents(window, &frame);
  int x = 0, y = 0;
  gdk_window_get_origin(window, &x, &y);
  int width = gdk_window_get_width(window), height = gdk_window_get_height(window);
  Extents extents{x - frame.x, y - frame.y, frame.x + frame.width - x - width, frame.y + frame.height - y - height};
  if (extents.left < 0 || extents.top < 0 || extents.right < 0 || extents.bottom < 0) return {};
  return extents;
}

gboolean GtkCaptureWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<GtkCaptureWindow*>(self)->events_.OnCloseRequested();
  return TRUE;  // the window stays until the run is over
}

gboolean GtkCaptureWindow::OnKeyThePageLeft(GtkWidget*, GdkEventKey* event, gpointer self) {
  if (!TypeAhead::IsCloseKey(event)) return FALSE;
  static_cast<GtkCaptureWindow*>(self)->events_.OnCloseRequested();
  return TRUE;
}

void GtkCaptureWindow::OnLayoutAllocate(GtkWidget*, GdkRectangle* allocation, gpointer self) {
  auto* window = static_cast<GtkCaptureWindow*>(self);
  if (allocation->width == window->clientWidth_ && allocation->height == window->clientHeight_) return;
  window->clientWidth_ = allocation->width;
  window->clientHeight_ = allocation->height;
  // Raised once this allocation is over: a size the session asks of the
  // web view now would come too late for it, and be lost.
  if (!window->resizeSource_)
    window->resizeSource_ = g_idle_add_full(G_PRIORITY_HIGH_IDLE, Guarded<RaiseResize>, self, nullptr);
}

gboolean GtkCaptureWindow::RaiseResize(gpointer self) {
  auto* window = static_cast<GtkCaptureWindow*>(self);
  window->resizeSource_ = 0;
  window->events_.OnResized();
  return G_SOURCE_REMOVE;
}

gboolean GtkCaptureWindow::OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer self) {
  auto* window = static_cast<GtkCaptureWindow*>(self);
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

}  // namespace formsnare
