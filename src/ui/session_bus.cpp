#include "ui/session_bus.h"

#include <glib.h>

namespace formsnare {

void StartNoSessionBus() {
  // A bus the caller named, or the one at the usual place in the runtime
  // folder, is used as it is. (GLib takes an empty address for none given.)
  const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return;
  g_autofree char* socket = g_build_filename(g_get_user_runtime_dir(), "bus", nullptr);
  if (g_file_test(socket, G_FILE_TEST_EXISTS)) return;
  // An address of no transport GLib knows: it reports no bus at once
  // instead of starting one, and so does the engine's bus proxy.
  g_setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", TRUE);
}

}  // namespace formsnare
