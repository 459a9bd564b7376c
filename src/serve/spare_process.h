// The resident engine's spare process: a program started ahead of a run,
// its toolkit and page engine warm, that waits for the engine to hand it a
// run's connection, takes the run over (its command line, folder,
// environment, standard input, output and error) and then is that run.
//
// While the run goes on, its connection is watched, by a thread of its own
// since the run does not always turn its main loop (it may be writing its
// result to a reader that does not read): an end signal the run passes on
// ends the run as one sent to it would; a run that is gone (its process
// killed) ends it at once, leaving nothing (what it would still write goes
// nowhere). At its end the exit status is sent back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "serve/handoff_channel.h"
#include "serve/run_request.h"

namespace formsnare {

// The argument the engine starts its spare processes with, and the
// descriptor of their line to it.
constexpr const char* SpareArgument = "--be-resident-spare";
constexpr int SpareControlDescriptor = 3;

class TakenRun {
 public:
  TakenRun(RunRequest request, OwnedDescriptor connection)
      : request_(std::move(request)), connection_(std::move(connection)) {}
  TakenRun(TakenRun&&) = default;
  ~TakenRun() { StopWatching(); }

  const RunRequest& Request() const { return request_; }
  // Passes an end signal on as SIGTERM, and ends a run whose process is
  // gone, until the status is reported.
  void WatchTheRun();
  // The run's exit status, for the process that waits for it.
  void ReportStatus(int status);

 private:
  void StopWatching();

  RunRequest request_;
  OwnedDescriptor connection_;
  OwnedDescriptor stopWatching_;  // closed: the watch ends
  std::thread watch_;
};

// Waits, with the default main context running (the page engine finishes
// its start meanwhile), for a run that `canShow` and whose environment
// starts as `startingEnvironment` did; takes it over. Nothing when the
// engine is gone or an end signal came first.
std::optional<TakenRun> AwaitARun(const std::vector<std::string>& startingEnvironment,
                                  const std::function<bool(const RunRequest&)>& canShow);

}  // namespace formsnare
