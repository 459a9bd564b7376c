/*
 * Computes window and view rectangles with plain arithmetic, touching no window. A default place
 * is made first, requested values replace parts of it, and the result is then limited to the work
 * area; the view is sized separately from the client area.
 */
#include "capture/placement.h"

#include <algorithm>
#include <cmath>

namespace formsnare {

Rect CentredNearTop(const Rect& monitor, int width, int height) {
  // For 250 by 330 on a 1920 by 1080 monitor at 0,0: left is 960 - 125 = 835, top is 270 - 247 =
  // 23. A height of 400 gives a top of -30.
  return {monitor.left + monitor.width / 2 - width / 2, monitor.top + monitor.height / 4 - (height * 3) / 4, width,
          height};
}

Rect CentredIn(const Rect& area, int width, int height) {
  return {area.left + (area.width - width) / 2, area.top + (area.height - height) / 2, width, height};
}

Rect DefaultWindowBounds(const Rect& monitor, double textScale) {
  int width = 250, height = 330;
  // A scale of 1 or less keeps the design size; 1.5 gives 375 by 495.
  if (textScale > 1) {
    width = static_cast<int>(std::lround(width * textScale));
    height = static_cast<int>(std::lround(height * textScale));
  }
  return CentredNearTop(monitor, width, height);
}

Rect WithRequestedGeometry(Rect bounds, const RequestedGeometry& requested) {
  bounds.width = requested.width.value_or(bounds.width);
  bounds.height = requested.height.value_or(bounds.height);
  bounds.left = requested.left.value_or(bounds.left);
  bounds.top = requested.top.value_or(bounds.top);
  return bounds;
}

Rect KeptOnWorkArea(Rect bounds, const Rect& workArea, const RequestedGeometry& requested) {
  // Without this, an empty work area would shrink the window to nothing.
  if (workArea.width <= 0 || workArea.height <= 0) return bounds;
  bounds.width = std::min(bounds.width, workArea.width);
  bounds.height = std::min(bounds.height, workArea.height);
  // (The window fits by now, so each range below is not empty.)
  if (!requested.left)
    bounds.left = std::clamp(bounds.left, workArea.left, workArea.left + workArea.width - bounds.width);
  // Only a requested position is exempt; a requested size has been cut down above.
  if (!requested.top) bounds.top = std::clamp(bounds.top, workArea.top, workArea.top + workArea.height - bounds.height);
  return bounds;
}

Rect FilledClientArea(Rect view, const Rect& clientArea) {
  // A client area narrower than the inset gives 0, not a negative width.
  view.width = std::max(0, clientArea.width - view.left);
  view.height = std::max(0, clientArea.height - view.top);
  return view;
}

}  // namespace formsnare
