// Where the window goes and how large it is: pure functions of the desktop
// and the command line.
#pragma once

#include <optional>

#include "capture/toolkit.h"

namespace formsnare {

// The web view's place as designed: inset 8 pixels at the left and top.
inline constexpr Rect DesignViewBounds{8, 8, 225, 174};

// A window of this size where it is placed by default: centred on the
// monitor, a little above its middle.
Rect CentredNearTop(const Rect& monitor, int width, int height);

// A window of this size in the middle of the area (a work area): where a
// window sized to its page goes by default, as a dialog does.
Rect CentredIn(const Rect& area, int width, int height);

// The window's design size (250 by 330 at 96 dots per inch), grown with the
// desktop's text so that a page whose text is drawn larger still fits,
// placed by default.
Rect DefaultWindowBounds(const Rect& monitor, double textScale);

// Parameters 2 to 5: each given value replaces the window's own.
struct RequestedGeometry {
  std::optional<int> width, height, left, top;
};
Rect WithRequestedGeometry(Rect bounds, const RequestedGeometry& requested);

// Keeps the window within the work area: a window larger than it could never
// be seen whole, and a computed position that puts the caption off the
// screen could never be moved back where there is no window manager. A
// position the caller gave is honoured as it is.
Rect KeptOnWorkArea(Rect bounds, const Rect& workArea, const RequestedGeometry& requested);

// The web view keeps its inset at the left and top and fills the client area
// to its right and bottom edges.
Rect FilledClientArea(Rect view, const Rect& clientArea);

}  // namespace formsnare
