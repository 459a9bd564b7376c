#include "ui/host/accessibility.h"

#include <gdk/gdkx.h>
#include <gio/gio.h>
#include <gtk/gtk.h>

namespace formsnare {

namespace {

bool IsSet(const char* name) {
  const char* value = g_getenv(name);
  return value && *value;
}

}  // namespace

void SkipAccessibilityWithoutABus() {
  // A caller that names the engine's bus itself, even as none, is obeyed.
  if (g_getenv("WEBKIT_A11Y_BUS_ADDRESS") || IsSet("AT_SPI_BUS_ADDRESS")) return;
  // On X11 the accessibility bus may be announced on the root window.
  GdkWindow* root = gdk_get_default_root_window();
  if (root && GDK_IS_X11_WINDOW(root)) {
    GdkAtom type;
    gint format = 0, length = 0;
    g_autofree guchar* data = nullptr;
    if (gdk_property_get(root, gdk_atom_intern_static_string("AT_SPI_BUS"), GDK_NONE, 0, 1024, FALSE, &type, &format,
                         &length, &data) &&
        length > 0)
      return;
  }
  // Else the session bus knows it, if there is a session bus.
  if (IsSet("DBUS_SESSION_BUS_ADDRESS")) {
    g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus) {
      g_autoptr(GVariant) reply =
          g_dbus_connection_call_sync(bus, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
                                      G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
      if (reply) return;
    }
  }
  // The engine's own variable: an empty address, no connection tried.
  g_setenv("WEBKIT_A11Y_BUS_ADDRESS", "", TRUE);
}

}  // namespace formsnare
