// What the window offers around the page, as a form dialog needs it and no
// more: a context menu of editing entries only, zoom with Ctrl and +, - or
// 0, no printing, and no download ever written to disk.
#pragma once

#include <webkit2/webkit2.h>

namespace formsnare {

void LimitPageChrome(WebKitWebView* view, WebKitWebContext* context);

}  // namespace formsnare
