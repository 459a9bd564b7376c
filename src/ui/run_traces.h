#pragma once

#include <string>

// What the platform writes for a run that would outlive it, removed again
// when the run is over: the engine's sandbox records of this process
// (`.flatpak/webkit-PID-N/bwrapinfo.json` in the user's runtime folder),
// and the folders `.flatpak` and `dconf` there (the desktop settings' shared
// file) when this run was the one that made them. Made before GTK starts;
// cleans up when it goes, once the engine's helpers have ended.
class RunTraces {
 public:
  RunTraces();
  ~RunTraces();
  RunTraces(const RunTraces&) = delete;
  RunTraces& operator=(const RunTraces&) = delete;

 private:
  std::string runtimeFolder_;
  bool flatpakFolderExisted_ = false;
  bool settingsFolderExisted_ = false;
};
