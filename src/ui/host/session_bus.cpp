#include "ui/host/session_bus.h"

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
  // The page's process, which the engine starts in its sandbox, asks at once
  // for the power profile; inside the sandbox GIO asks the desktop portal on
  // the session bus, through the engine's bus proxy, and that proxy warns on
  // our standard error that it cannot reach "disabled:". The monitor that
  // asks the system bus instead fails quietly. A caller's own choice stands.
  g_setenv("GIO_USE_POWER_PROFILE_MONITOR", "dbus", FALSE);
}

}  // namespace formsnare
