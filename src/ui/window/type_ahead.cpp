#include "ui/window/type_ahead.h"

#ifdef FORMSNARE_BENCH_LOG
#include <cstdio>
#endif

#include "ui/glue/callback_guard.h"

namespace formsnare {

TypeAhead::TypeAhead(GtkWindow* window, std::function<void()> onCloseKey)
    : window_(window), onCloseKey_(std::move(onCloseKey)) {
  // Before the window's own handling, which hands keys to the focused view.
  g_signal_connect(window_, "key-press-event", G_CALLBACK((Guarded<OnKey>)), this);
  g_signal_connect(window_, "key-release-event", G_CALLBACK((Guarded<OnKey>)), this);
  g_signal_connect(window_, "button-press-event", G_CALLBACK((Guarded<OnButton>)), this);
}

gboolean TypeAhead::OnButton(GtkWidget*, GdkEventButton*, gpointer self) {
  static_cast<TypeAhead*>(self)->PageReady();
  return FALSE;  // the click goes on, after the keys typed before it
}

TypeAhead::~TypeAhead() { g_signal_handlers_disconnect_by_data(window_, this); }

bool TypeAhead::IsCloseKey(const GdkEventKey* event) {
  const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
  const bool escape = event->keyval == GDK_KEY_Escape && modifiers == 0;
  const bool closeKey = (event->keyval == GDK_KEY_w || event->keyval == GDK_KEY_W) && modifiers == GDK_CONTROL_MASK;
  return escape || closeKey;
}

gboolean TypeAhead::OnKey(GtkWidget*, GdkEventKey* event, gpointer self) {
  auto* typeAhead = static_cast<TypeAhead*>(self);
  if (typeAhead->ready_) {
    if (event->type == GDK_KEY_PRESS && IsCloseKey(event) && typeAhead->onCloseKeyToPage_)
      typeAhead->onCloseKeyToPage_();
    return FALSE;
  }
  if (event->type == GDK_KEY_PRESS && IsCloseKey(event)) {
    typeAhead->onCloseKey_();
    return TRUE;
  }
  typeAhead->held_.emplace_back(gdk_event_copy(reinterpret_cast<GdkEvent*>(event)));
  return TRUE;
}

void TypeAhead::PageReady() {
  if (ready_) return;
  ready_ = true;
#ifdef FORMSNARE_BENCH_LOG
  std::fprintf(stderr, "keys-given %.3f\n", static_cast<double>(g_get_monotonic_time()) / 1000.0);
#endif
  // Given back within this one call: no event of the display can come
  // between them, so nothing typed later overtakes them.
  auto held = std::move(held_);
  for (auto& event : held) gtk_main_do_event(event.get());
}

}  // namespace formsnare
