// Runs the capture window on the desktop (GTK and WebKitGTK): the only way
// into the ui layer, and free of its headers.
#pragma once

#include <string>

#include "capture/outcome.h"
#include "cli/options.h"

// Opens the window, shows the caller's page (`page`: its text, when it comes
// on standard input) and runs until the run has its outcome; the window and
// the engine's helper processes are gone when it returns. Raises
// std::runtime_error when there is no display.
Outcome RunCaptureWindow(const Options& options, std::string page);
