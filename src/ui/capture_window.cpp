#include "ui/capture_window.h"

#include "capture/session.h"
#include "ui/gtk_window.h"
#include "ui/webkit_view.h"

Outcome RunCaptureWindow(const Options& options, std::string page) {
  CaptureSession session(options, std::move(page));
  GtkCaptureWindow window(session);
  {
    // The view goes before the window that holds it.
    WebKitView view(window.Layout(), session);
    session.Open(window, view);
    window.RunLoop();
  }
  return session.TakeOutcome();
}
