// Waiting for a widget's first drawing.
#pragma once

#include <functional>

#include <gtk/gtk.h>

namespace formsnare {

// Calls `drawn` once, from the event loop: after the widget's first drawing
// is over, or after `longestMs` milliseconds if it is never drawn (a window
// mapped minimized, say). Waiting ends when this is destroyed, which
// `drawn` must not do.
class FirstDrawWait {
 public:
  FirstDrawWait(GtkWidget* widget, guint longestMs, std::function<void()> drawn);
  ~FirstDrawWait();
  FirstDrawWait(const FirstDrawWait&) = delete;
  FirstDrawWait& operator=(const FirstDrawWait&) = delete;

 private:
  static gboolean OnDraw(GtkWidget*, cairo_t*, gpointer self);
  static gboolean OnDue(gpointer self);
  void StopWatchingDraws();

  GtkWidget* widget_;
  std::function<void()> drawn_;
  guint source_ = 0;
  gulong drawHandler_ = 0;
};

}  // namespace formsnare
