#pragma once

#include <gtk/gtk.h>

#include "forms/forms.h"

// A top-level GTK window whose client area is a GtkLayout: children sit at
// fixed positions and ask no size of the window, so the window can be made
// smaller than its browser control and the form lays the control out itself.
//
// Bounds are the window's outer size and position: on X11, where the window
// manager says how large its frame is, the window is sized so that the
// frame is as large as asked, at the position asked. The client area is
// the layout's own allocation, whatever frame, title bar or shadow the
// window has around it (on Wayland, GTK draws those itself).
class GtkNativeWindow : public NativeWindow {
 public:
  GtkNativeWindow();
  ~GtkNativeWindow() override;

  void SetCaption(const std::string& caption) override;
  void SetColor(TColor color) override;
  TRect Bounds() const override;
  void SetBounds(const TRect& bounds) override;
  TRect ClientArea() const override;
  void Show() override;

  GtkWindow* Widget() const { return window_; }
  GtkLayout* Layout() const { return layout_; }

 private:
  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
  static void OnLayoutAllocate(GtkWidget*, GdkRectangle* allocation, gpointer self);
  static gboolean OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer self);
  static gboolean RaiseResize(gpointer self);
  // The frame around the client area (left, top, right, bottom), as the
  // window manager has drawn it; all 0 where there is none or none is told.
  struct Extents {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Extents&) const = default;
  };
  Extents FrameExtents() const;
  void Apply();

  GtkWindow* window_;
  GtkLayout* layout_;
  TRect bounds_;
  Extents extents_;
  int clientWidth_ = 0, clientHeight_ = 0;
  guint resizeSource_ = 0;
};
