#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <gtk/gtk.h>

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
//
// Later, the page has the first word on Escape and Ctrl+W (it may take them
// for itself), but not for ever: a page whose script is busy, or that keeps
// opening alerts, never answers, and the window closes when the page has
// not even seen the key within a second.
class TypeAhead {
 public:
  TypeAhead(GtkWindow* window, std::function<void()> onCloseKey);
  ~TypeAhead();
  TypeAhead(const TypeAhead&) = delete;
  TypeAhead& operator=(const TypeAhead&) = delete;

  // The page has its focus placed: the held keys go to it, and from now on
  // keys pass straight through.
  void PageReady();

  // The page's script has seen a close key: it had its chance to take it.
  void PageSawCloseKey();

  // Whether the key closes the window, as Escape and Ctrl+W close a dialog.
  static bool IsCloseKey(const GdkEventKey* event);

 private:
  static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean OnPageDidNotAnswer(gpointer self);

  struct EventFree {
    void operator()(GdkEvent* event) const { gdk_event_free(event); }
  };
  GtkWindow* window_;
  std::function<void()> onCloseKey_;
  std::vector<std::unique_ptr<GdkEvent, EventFree>> held_;
  bool ready_ = false;
  guint unansweredCloseKey_ = 0;  // waiting for the page to see a close key
};
