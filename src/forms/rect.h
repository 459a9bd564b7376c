#pragma once

// A position and size in pixels.
struct TRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};
