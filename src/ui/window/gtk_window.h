#pragma once

#include <memory>
#include <vector>

#include <gtk/gtk.h>

#include "capture/toolkit.h"
#include "ui/glue/gobject_ref.h"
#include "ui/host/run_traces.h"
#include "ui/window/type_ahead.h"

namespace formsnare {

// The capture window on GTK 3: a top-level window whose client area is a
// GtkLayout, the GTK main loop, the error boxes (each answered from the main
// loop, by its response signal), the timer and the watch on end signals.
//
// The layout's children sit at fixed positions and ask no size of the
// window, so the window can be made smaller than its web view and the
// session lays the view out itself.
//
// Bounds are the window's outer size and position: on X11, where the window
// manager says how large its frame is, the window is sized so that the
// frame is as large as asked, at the position asked. The client area is
// the layout's own allocation, whatever frame, title bar or shadow the
// window has around it (on Wayland, GTK draws those itself).
class GtkCaptureWindow final : public Window {
 public:
  // Once GTK has started. `traces`: what the run leaves, removed once the
  // window has gone; `endSignalDescriptor` becomes readable when an end
  // signal arrives.
  GtkCaptureWindow(std::unique_ptr<RunTraces> traces, CaptureEvents& events, int endSignalDescriptor);
  ~GtkCaptureWindow() override;
  GtkCaptureWindow(const GtkCaptureWindow&) = delete;
  GtkCaptureWindow& operator=(const GtkCaptureWindow&) = delete;

  Monitor PrimaryMonitor() const override;
  double TextScale() const override;
  void SetTitle(const std::string& title) override;
  Rect Bounds() const override { return bounds_; }
  void SetBounds(const Rect& bounds) override;
  Rect ClientArea() const override { return {0, 0, clientWidth_, clientHeight_}; }
  void Show() override;
  void RunLoop() override;
  void Quit() override;
  void StartTimer(int milliseconds) override;
  void ListenToInput() override;
  void ShowErrorBox(const std::string& title, const std::string& text) override;
  void CloseErrorBox() override;

  GtkLayout* Layout() const { return layout_; }
  // What is typed before the page is ready for it.
  TypeAhead& KeysTypedAhead() { return *typeAhead_; }

 private:
  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean OnKeyThePageLeft(GtkWidget*, GdkEventKey* event, gpointer self);
  static void OnLayoutAllocate(GtkWidget*, GdkRectangle* allocation, gpointer self);
  static gboolean OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer self);
  static gboolean RaiseResize(gpointer self);
  static gboolean OnQuit(gpointer self);
  static gboolean OnTimerDue(gpointer self);
  static gboolean OnSignal(gint, GIOCondition, gpointer self);
  static gboolean OnInput(gint descriptor, GIOCondition, gpointer self);
  static void OnErrorBoxAnswered(GtkDialog* box, gint, gpointer self);

  // The frame around the client area (left, top, right, bottom), as the
  // window manager has drawn it; all 0 where there is none or none is told.
  struct Extents {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Extents&) const = default;
  };
  Extents FrameExtents() const;
  void Apply();

  std::unique_ptr<RunTraces> traces_;  // first made, last gone
  CaptureEvents& events_;
  GObjectRef<GtkWindow> window_;
  GtkLayout* layout_;  // owned by the window
  std::unique_ptr<TypeAhead> typeAhead_;
  Rect bounds_;
  Extents extents_;
  int clientWidth_ = 0, clientHeight_ = 0;
  guint resizeSource_ = 0, signalSource_ = 0, timerSource_ = 0, quitSource_ = 0, inputSource_ = 0;
  std::vector<GtkWidget*> errorBoxes_;  // open, each until its OK (owned by GTK)
  bool quitReached_ = false;
};

}  // namespace formsnare
