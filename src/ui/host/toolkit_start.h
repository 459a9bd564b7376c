// GTK's start, once for the module: the display opened, with what the
// engine reads from the environment set first.
#pragma once

namespace formsnare {

// Raises std::runtime_error when there is no display to open.
void StartToolkit();

}  // namespace formsnare
