#pragma once

#include <string>

namespace formsnare {

// What the platform writes for a run that would outlive it, removed again
// when the run is over: the engine's sandbox records of this process
// (`.flatpak/webkit-PID-N/bwrapinfo.json` in the user's runtime folder),
// and the folder `.flatpak` when this run was the one that made it; the
// engine's folder `webkitgtk` with its bus proxies' sockets when this run made
// it; and the
// runtime folder itself when this run made it and left it empty (GLib's
// stand-in for a missing one is `~/.cache`). Made
// before GTK starts; cleans up when it goes, once the engine's helpers have
// ended. (The desktop settings' shared file, `dconf/user` there, is left
// alone: any program of the session may have it open.)
class RunTraces {
 public:
  RunTraces();
  ~RunTraces();
  RunTraces(const RunTraces&) = delete;
  RunTraces& operator=(const RunTraces&) = delete;

 private:
  std::string runtimeFolder_;
  bool flatpakFolderExisted_ = false;
  bool runtimeFolderExisted_ = false;
  bool engineFolderExisted_ = false;
};

}  // namespace formsnare
