#pragma once

#include <memory>

#include "forms/forms.h"

// The application's toolkit on this platform: GTK 3 windows, the GTK main
// loop and message dialog, and the WebKitGTK browser control.
std::unique_ptr<Toolkit> CreateGtkToolkit();
