#pragma once

#include <gtk/gtk.h>

#include "forms/forms.h"

// A top-level GTK window whose client area is a GtkLayout: children sit at
// fixed positions and ask no size of the window, so the window can be made
// smaller than its browser control and the form lays the control out itself.
class GtkNativeWindow : public NativeWindow {
 public:
  GtkNativeWindow();
  ~GtkNativeWindow() override;

  void SetCaption(const std::string& caption) override;
  void SetColor(TColor color) override;
  TRect Bounds() const override;
  void SetBounds(const TRect& bounds) override;
  void Show() override;

  GtkWindow* Widget() const { return window_; }
  GtkLayout* ClientArea() const { return layout_; }

 private:
  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
  static void OnSizeAllocate(GtkWidget*, GdkRectangle* allocation, gpointer self);
  static gboolean OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer self);

  GtkWindow* window_;
  GtkLayout* layout_;
  TRect bounds_;
  int allocatedWidth_ = -1, allocatedHeight_ = -1;
};
