// The resident engine (formsnare --serve): it listens on its display's
// socket and keeps one spare process ready, warm, for the next run. Each
// run it takes goes to that spare, which becomes the run's own process (a
// page process serves one run and is never reused); a new spare is
// started at once. A spare that fails before it is ready is started again
// later, less often each time; meanwhile runs start themselves.
#pragma once

#include <optional>

namespace formsnare {

struct EngineSettings {
  // Ends after this many seconds without a run (for a unit that starts it
  // on demand); runs for ever without.
  std::optional<int> idleSeconds;
};

// Serves until an end signal (or the idle time, or spares that keep
// failing to start) ends it; the exit status.
// Started by a service manager with its socket (socket activation), it
// serves there and ends after five idle minutes; else it listens on its
// display's socket itself.
int ServeRuns(EngineSettings settings);

}  // namespace formsnare
