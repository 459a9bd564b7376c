#pragma once

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

#include <glib.h>

namespace formsnare {

// A file of /proc; empty when it cannot be read (the process may be gone
// between listing and reading it).
std::string ProcFile(const std::string& path);

// The helper processes below ours with this name (as the kernel keeps it:
// its first 15 characters), however deep (the page's process runs inside
// its sandbox launcher).
std::vector<pid_t> HelperProcessesNamed(const std::string& name);

// Ends every helper process of the engine below ours, the page's process
// inside its sandbox included (they would otherwise linger for a fifth of a
// second after the program).
void EndHelperProcesses();

// Watches one of the browser engine's helper processes (a child of ours,
// found by its name) and reports when it dies. WebKit reports a crashed web
// process itself, but a dead network process only as a page that stops
// answering: watching it lets the window end instead of waiting forever.
class HelperProcessWatch {
 public:
  explicit HelperProcessWatch(std::string processName) : processName_(std::move(processName)) {}
  ~HelperProcessWatch() { Stop(); }
  HelperProcessWatch(const HelperProcessWatch&) = delete;
  HelperProcessWatch& operator=(const HelperProcessWatch&) = delete;

  // Starts watching, if the process runs and is not watched yet.
  void StartIfRunning(std::function<void()> onExit);
  void Stop();

 private:
  static gboolean OnReadable(gint fd, GIOCondition, gpointer self);

  std::string processName_;
  std::function<void()> onExit_;
  int pidFd_ = -1;
  guint source_ = 0;
};

}  // namespace formsnare
