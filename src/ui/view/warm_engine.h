// A page engine started ahead of its run, in a spare process of the
// resident engine: the context a run has (for a page that reads no local
// files: no folder of the caller's is in the page's sandbox) and a hidden
// view whose page process is up. The run's view is made related to that
// view, and so takes its page process instead of starting one.
#pragma once

#include <webkit2/webkit2.h>

#include "ui/glue/gobject_ref.h"

namespace formsnare {

class WarmEngine {
 public:
  // Once the toolkit has started; the page process starts meanwhile, as
  // the main loop runs.
  WarmEngine();
  WarmEngine(const WarmEngine&) = delete;
  WarmEngine& operator=(const WarmEngine&) = delete;

  WebKitWebContext* Context() const { return context_.get(); }
  WebKitWebView* SpareView() const { return spare_.get(); }

 private:
  GObjectRef<WebKitWebContext> context_;
  GObjectRef<WebKitWebView> spare_;
};

}  // namespace formsnare
