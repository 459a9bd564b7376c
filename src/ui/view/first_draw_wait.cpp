/*
 * A timeout and a draw handler both lead to OnDue: the first draw swaps the timeout for an idle
 * source, so `source_` holds the one pending source and the callback runs a single time.
 */
#include "ui/view/first_draw_wait.h"

#include <utility>

#include "ui/glue/callback_guard.h"

namespace formsnare {

FirstDrawWait::FirstDrawWait(GtkWidget* widget, guint longestMs, std::function<void()> drawn)
    : widget_(widget), drawn_(std::move(drawn)) {
  source_ = g_timeout_add(longestMs, Guarded<OnDue>, this);
  drawHandler_ = g_signal_connect_after(widget_, "draw", G_CALLBACK((Guarded<OnDraw>)), this);
}

FirstDrawWait::~FirstDrawWait() {
  if (source_) g_source_remove(source_);
  StopWatchingDraws();
}

gboolean FirstDrawWait::OnDraw(GtkWidget*, cairo_t*, gpointer self) {
  auto* wait = static_cast<FirstDrawWait*>(self);
  // Not inside the drawing itself: it is called once the drawing is over.
  g_source_remove(wait->source_);
  wait->source_ = g_idle_add(Guarded<OnDue>, self);
  wait->StopWatchingDraws();
  return FALSE;
}

gboolean FirstDrawWait::OnDue(gpointer self) {
  auto* wait = static_cast<FirstDrawWait*>(self);
  // Cleared before the callback: returning G_SOURCE_REMOVE ends this source, and the destructor
  // must not remove its id again.
  wait->source_ = 0;
  wait->StopWatchingDraws();
  wait->drawn_();
  return G_SOURCE_REMOVE;
}

void FirstDrawWait::StopWatchingDraws() {
  if (drawHandler_) g_signal_handler_disconnect(widget_, drawHandler_);
  drawHandler_ = 0;
}

}  // namespace formsnare
