#pragma once

#include <set>
#include <string>

namespace formsnare {

// The runtime folder the engine works in, and what the platform writes
// there for a run, removed again when the run is over.
//
// The engine's sandbox binds its bus proxies' sockets (`webkitgtk/` in the
// user's runtime folder) into the page's process. It cannot where the
// folder lies under /var/tmp (which the sandbox makes a link to /tmp) or in
// the page's own folder (shown read-only): the engine then aborts with no
// result.
//
// So a run keeps the user's runtime folder (XDG_RUNTIME_DIR, or without
// one GLib's stand-in, the cache folder `~/.cache`) where the sandbox can
// use it, and otherwise works in a private one that it makes under /tmp
// (or /dev/shm) and removes whole.
// A shared folder is held with a shared lock for the whole run; only the
// last run out (the one that gets the lock alone) removes the engine's
// folders once empty, the sockets made during its run and those no one
// listens on any more, so a neighbour's are never taken from under it. This run's own sandbox records
// (`.flatpak/webkit-PID-N`) always go. (The desktop settings' shared file,
// `dconf/user`, is left alone: any program of the session may have it.)
//
// Made before GTK starts; cleans up when it goes, once the engine's helpers
// have ended.
class RunTraces {
 public:
  // `pageFolder`: the local folder the page is shown from, empty for none.
  // Raises std::runtime_error when no runtime folder can be used.
  explicit RunTraces(const std::string& pageFolder);
  ~RunTraces();
  RunTraces(const RunTraces&) = delete;
  RunTraces& operator=(const RunTraces&) = delete;

  const std::string& Folder() const { return runtimeFolder_; }

 private:
  void UseSharedFolder(const std::string& folder);
  void CleanSharedFolder();

  std::string runtimeFolder_;
  bool privateFolder_ = false;
  bool runtimeFolderExisted_ = true;
  int lock_ = -1;  // the shared folder, locked shared for the run
  // The engine's files in the shared folder when this run began.
  std::set<std::string> proxiesBefore_;
};

}  // namespace formsnare
