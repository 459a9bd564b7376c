#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <gtk/gtk.h>

namespace formsnare {

// Keeps what the user types before the page can take it.
//
// A dialog tool's user types the moment its window shows. The page is not
// there yet then (the view is made after the window's first frame, the page
// still loads, its first field gets the focus only after that), and the
// keys would be lost. From the window's creation until the page says it is
// ready for keys, every key press and release on the window is copied and
// held; once it is, they are given back to the window in the order they
// came, and keys typed later follow them. Escape and Ctrl+W held in that
// time close the window at once: the page had no chance to take them.
// A click releases the held keys too (before the click): the user is done
// waiting for the page.
class TypeAhead {
 public:
  TypeAhead(GtkWindow* window, std::function<void()> onCloseKey);
  ~TypeAhead();
  TypeAhead(const TypeAhead&) = delete;
  TypeAhead& operator=(const TypeAhead&) = delete;

  // The page has its focus placed: the held keys go to it, and from now on
  // keys pass straight through.
  void PageReady();

  // Called for each Escape or Ctrl+W that goes on to the page once it is
  // ready (the page may take it for itself; the view watches whether it can).
  void WatchCloseKeys(std::function<void()> onCloseKeyToPage) { onCloseKeyToPage_ = std::move(onCloseKeyToPage); }

  // Whether the key closes the window, as Escape and Ctrl+W close a dialog.
  static bool IsCloseKey(const GdkEventKey* event);

 private:
  static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean OnButton(GtkWidget*, GdkEventButton*, gpointer self);

  struct EventFree {
    void operator()(GdkEvent* event) const { gdk_event_free(event); }
  };
  GtkWindow* window_;
  std::function<void()> onCloseKey_;
  std::function<void()> onCloseKeyToPage_;
  std::vector<std::unique_ptr<GdkEvent, EventFree>> held_;
  bool ready_ = false;
};

}  // namespace formsnare
