// A tiny browser for the tests: loads a page whose form submits itself and
// lets the submission go through to the test server, so that the tests can
// compare what Formsnare captured with what the browser engine really sends.
// Exits 0 once the submission's answer has loaded, 2 after 60 seconds.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace {

int loadsFinished = 0;

void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_FINISHED && ++loadsFinished == 2) gtk_main_quit();
}

gboolean OnTimeout(gpointer) { exit(2); }

}  // namespace

int main(int argc, char** argv) {
  // It needs no session bus: without one, GLib would autolaunch a bus
  // daemon that outlives the test, one more for every page compared.
  g_setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", TRUE);
  if (argc != 2 || !gtk_init_check(&argc, &argv)) return 1;
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  GtkWidget* view = webkit_web_view_new_with_context(context);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 400, 300);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
  g_timeout_add_seconds(60, OnTimeout, nullptr);
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
  gtk_main();
  return 0;
}
