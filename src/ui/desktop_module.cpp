// The module's entry point: the GTK window and the WebKitGTK view in it.
#include "ui/desktop_module.h"

#include "ui/gtk_window.h"
#include "ui/webkit_view.h"

extern "C" __attribute__((visibility("default"))) void formsnare_open_desktop(CaptureEvents* events,
                                                                               int endSignalDescriptor,
                                                                               Window** window, WebView** view) {
  auto opened = std::make_unique<GtkCaptureWindow>(*events, endSignalDescriptor);
  *view = new WebKitView(opened->Layout(), *events, opened->KeysTypedAhead());
  *window = opened.release();
}
