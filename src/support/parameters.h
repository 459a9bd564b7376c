// The command line, read once at start-up. Every rule about what a
// parameter means and what it falls back to lives here, and nowhere else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/formats.h"

struct Parameters {
  int count = 0;    // how many positional parameters were given
  std::string url;  // parameter 1, handed to the browser control unchanged
  // Parameters 2 to 5: the window's outer size and position. Empty when the
  // parameter is absent or not a non-negative integer: the window then keeps
  // the value it has.
  std::optional<int32_t> width, height, left, top;
  int32_t assignmentMode = DefaultAssignmentMode;  // parameter 6: 1 to 4
  int32_t methodsMode = 0;     // parameter 7: 0 to 3
};

// The arguments after the program's own name, exactly as the shell handed
// them over; an empty argument is a parameter like any other.
Parameters ReadParameters(const std::vector<std::string>& words);
