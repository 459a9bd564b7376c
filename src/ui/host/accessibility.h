#pragma once

namespace formsnare {

// Keeps the page's engine from looking for an accessibility bus where there
// is none (xvfb-run, ssh, a bare window manager), which it would otherwise
// complain about on standard error at every run. Where a bus can be found,
// accessibility stays as it is. Call after GTK has opened its display.
void SkipAccessibilityWithoutABus();

}  // namespace formsnare
