// The resident engine as the end-to-end tests see it: one started on a
// display, and the served mode of the whole suite. With FORMSNARE_E2E_ENGINE=1
// in the environment, every run on a virtual display of the tests is offered
// to an engine of that display (started at its first run, in a runtime folder
// of its own), once that engine has a spare process ready; the run's
// processes are then the client's session and the spare that took the run,
// with everything it started. A run that the program does not hand over (a
// local page, another language) finds the spare untouched and runs cold, as
// it would for a user.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class BackgroundProcess;
struct ServedEngine;  // a display's engine, as the served mode keeps it

// `formsnare --serve` on a display, in a runtime folder the caller made; it
// says each time a spare process is ready, as it tells a service manager
// (NOTIFY_SOCKET, READY=1).
class ResidentEngine {
 public:
  ResidentEngine(const std::string& display, const std::string& runtime);
  // On any desktop: these variables say which (DISPLAY=…, WAYLAND_DISPLAY=…;
  // a NAME without a value is unset).
  ResidentEngine(const std::vector<std::string>& desktop, const std::string& runtime);
  ~ResidentEngine();
  // Waits for the next spare to say it is ready.
  bool AwaitReadySpare(std::chrono::milliseconds timeout = std::chrono::seconds(60));
  std::string Log() const;
  pid_t Pid() const;

 private:
  std::string notifyPath_;
  int notify_ = -1;
  std::unique_ptr<BackgroundProcess> engine_;
};

// The processes below `pid`, however deep (not `pid` itself).
std::set<pid_t> Descendants(pid_t pid);

// Whether the suite runs in served mode.
bool ServedMode();

// A desktop of the tests' own, which runs on it may be offered to an engine:
// an X display (":12"), or a Wayland compositor's socket in its runtime
// folder (the engine's runtime folder then). Forgetting it ends its engine,
// before the desktop itself ends.
void AddTestDisplay(const std::string& display);
void ForgetTestDisplay(const std::string& display);
void AddTestCompositor(const std::string& runtime, const std::string& socket);
void ForgetTestCompositor(const std::string& runtime, const std::string& socket);

// One run's hold on its display's spare process, from before it starts to
// after it has ended.
class SpareHold {
 public:
  // The hold for a run on `display` with these further variables; none when
  // the suite is not in served mode, the desktop is not the tests', the run
  // names a runtime folder of its own (but for its compositor's), or
  // another run holds the spare.
  static std::unique_ptr<SpareHold> Take(const std::string& display, const std::vector<std::string>& environment);
  ~SpareHold();  // the next run finds a spare ready again
  // What the run's environment gets: the engine's runtime folder, and a
  // mark that the processes the run starts inherit.
  std::vector<std::string> Environment() const;
  // Once the spare has taken the run: it and every process it started,
  // those still alive. Before, or for a run left cold: none.
  std::vector<pid_t> Processes() const;
  // The spare, once it has taken the run (it is the program then).
  std::optional<pid_t> Program() const;

 private:
  SpareHold(ServedEngine& engine, pid_t spare);
  bool Taken() const;

  ServedEngine& engine_;
  pid_t spare_;
  std::set<pid_t> prestarted_;  // the spare's own processes before the run
  std::string mark_;
};
