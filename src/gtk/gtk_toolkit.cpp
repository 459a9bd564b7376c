#include "gtk/gtk_toolkit.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include "gtk/gtk_window.h"
#include "gtk/webkit_browser.h"
#include "runtime/end_signals.h"
#include "runtime/sysutils.h"

namespace {

class GtkToolkit : public Toolkit {
 public:
  void Initialize() override {
    // Only X11 lets a program place its window; prefer it (XWayland included).
    gdk_set_allowed_backends("x11,*");
    // The engine hands the page's frames over in shared memory rather than
    // in GPU buffers: the page is on the screen about 100 ms sooner, with
    // no GPU buffer set-up for a driver to fail at. The engine reads this
    // from the environment, so it is set before any thread starts; a value
    // the caller set is kept.
    g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
    if (!gtk_init_check(nullptr, nullptr)) throw Exception("cannot open the display");
    // A caller giving up on us still gets a well-formed result; a signal
    // that came before the loop runs is raised at its first turn.
    if (EndSignalDescriptor() >= 0) g_unix_fd_add(EndSignalDescriptor(), G_IO_IN, OnSignal, this);
  }

  std::unique_ptr<NativeWindow> CreateWindow() override {
    auto window = std::make_unique<GtkNativeWindow>();
    mainWindow_ = window->Widget();
    return window;
  }

  std::unique_ptr<TWebBrowser> CreateWebBrowser(NativeWindow& parent) override {
    return std::make_unique<WebKitBrowser>(static_cast<GtkNativeWindow&>(parent).Layout());
  }

  TMonitor PrimaryMonitor() override {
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

  double TextScale() override {
    // The font resolution the desktop asks for (Xft.dpi, or the desktop's
    // text scaling), in logical pixels.
    double resolution = gdk_screen_get_resolution(gdk_screen_get_default());
    return resolution > 0 ? resolution / 96.0 : 1.0;
  }

  void RunLoop() override {
    while (!quitReached_) g_main_context_iteration(nullptr, TRUE);
  }

  void PostQuit() override {
    // Queued behind what is already waiting at the default priority, so that
    // it is handled first; not at idle priority, where a page that keeps the
    // loop busy could hold the end off for ever.
    g_idle_add_full(G_PRIORITY_DEFAULT, OnQuit, this, nullptr);
  }

  void ShowErrorBox(const std::string& caption, const std::string& text) override {
    char* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
    GtkWidget* dialog = gtk_message_dialog_new(
        mainWindow_ && gtk_widget_get_visible(GTK_WIDGET(mainWindow_)) ? mainWindow_ : nullptr,
        GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", valid);
    g_free(valid);
    gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
    GtkDialog* outer = openDialog_;
    openDialog_ = GTK_DIALOG(dialog);
    gtk_dialog_run(GTK_DIALOG(dialog));
    openDialog_ = outer;
    gtk_widget_destroy(dialog);
  }

 private:
  static gboolean OnQuit(gpointer self) {
    auto* toolkit = static_cast<GtkToolkit*>(self);
    toolkit->quitReached_ = true;
    // An end request reached inside the error box's loop ends the box too.
    toolkit->CloseErrorBox();
    return G_SOURCE_REMOVE;
  }

  void StartTimer(int milliseconds) override {
    g_timeout_add(static_cast<guint>(milliseconds), OnTimerDue, this);
  }

  void CloseErrorBox() override {
    if (openDialog_) gtk_dialog_response(openDialog_, GTK_RESPONSE_NONE);
  }

  static gboolean OnTimerDue(gpointer self) {
    auto* toolkit = static_cast<GtkToolkit*>(self);
    if (toolkit->OnTimer) toolkit->OnTimer();
    return G_SOURCE_REMOVE;
  }

  static gboolean OnSignal(gint, GIOCondition, gpointer self) {
    DrainEndSignals();
    auto* toolkit = static_cast<GtkToolkit*>(self);
    if (toolkit->OnEndSignal) toolkit->OnEndSignal();
    return G_SOURCE_CONTINUE;
  }

  GtkWindow* mainWindow_ = nullptr;
  GtkDialog* openDialog_ = nullptr;
  bool quitReached_ = false;
};

}  // namespace

std::unique_ptr<Toolkit> CreateGtkToolkit() { return std::make_unique<GtkToolkit>(); }
