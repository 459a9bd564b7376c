#include "ui/host/toolkit_start.h"

#include <stdexcept>

#include <glib/gi18n.h>
#include <gtk/gtk.h>

#include "ui/host/accessibility.h"
#include "ui/host/session_bus.h"

namespace formsnare {

void StartToolkit() {
  // Only X11 lets a program place its window; prefer it (XWayland included).
  gdk_set_allowed_backends("x11,*");
  // The engine hands the page's frames over in shared memory rather than
  // in GPU buffers: the page is on the screen about 100 ms sooner, with
  // no GPU buffer set-up for a driver to fail at. The engine reads this
  // from the environment, so it is set before any thread starts; a value
  // the caller set is kept.
  g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
  StartNoSessionBus();
  if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error(_("cannot open the display"));
  SkipAccessibilityWithoutABus();
}

}  // namespace formsnare
