// The browser engine as a form window needs it: a context of its own for
// the run, that keeps nothing on disk and runs the page sandboxed, and the
// view's settings, under which nothing goes out before a navigation is
// decided.
#pragma once

#include <string>

#include <webkit2/webkit2.h>

namespace formsnare {

// A new context (the caller owns it) for a run that shows `address`: the
// page runs in the engine's sandbox (bubblewrap and seccomp; the window
// module does not start without it); a local page may read the folder it
// lies in, nothing else.
WebKitWebContext* NewFormContext(const std::string& address);

// New settings (the caller owns them) for the form's view.
WebKitSettings* NewFormSettings();

// A "decide-policy" handler's answer when it failed: the decision is
// refused, since the engine takes one left undecided as "go on".
gboolean RefuseDecision(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType, gpointer);

}  // namespace formsnare
