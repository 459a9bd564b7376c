// A <select>'s list, shown when the user opens it (a click, Return, Space):
// a GTK menu under the control that opens on the current choice, so that a
// second Return keeps it, as a dialog's own list does. (The engine's own
// opened on the first entry: Return twice replaced a prefilled choice with
// the first one, an empty one for an optional list.)
#pragma once

#include <webkit2/webkit2.h>

namespace formsnare {

// The view's "show-option-menu" handler: shows the menu and says so (TRUE).
gboolean ShowOptionMenu(WebKitWebView* view, WebKitOptionMenu* options, GdkEvent* event, GdkRectangle* rectangle,
                        gpointer);

}  // namespace formsnare
