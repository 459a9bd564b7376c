#include "ui/run_traces.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

namespace formsnare {

namespace {

bool IsFolder(const std::string& path) { return g_file_test(path.c_str(), G_FILE_TEST_IS_DIR); }

// Removes the files in `folder` (no subfolders are expected), then the
// folder, if nothing else is in it.
void RemoveFolderOfFiles(const std::string& folder) {
  GDir* entries = g_dir_open(folder.c_str(), 0, nullptr);
  if (!entries) return;
  while (const char* name = g_dir_read_name(entries)) {
    g_autofree char* path = g_build_filename(folder.c_str(), name, nullptr);
    if (!IsFolder(path)) g_remove(path);
  }
  g_dir_close(entries);
  g_rmdir(folder.c_str());
}

// The runtime folder GLib will name, found without asking GLib: asked, it
// makes its stand-in (~/.cache) when that is missing.
std::string RuntimeFolder() {
  const char* named = g_getenv("XDG_RUNTIME_DIR");
  return named && *named ? named : g_get_user_cache_dir();
}

}  // namespace

RunTraces::RunTraces() : runtimeFolder_(RuntimeFolder()) {
  runtimeFolderExisted_ = IsFolder(runtimeFolder_);
  runtimeFolder_ = g_get_user_runtime_dir();
  flatpakFolderExisted_ = IsFolder(runtimeFolder_ + "/.flatpak");
  engineFolderExisted_ = IsFolder(runtimeFolder_ + "/webkitgtk");
}

RunTraces::~RunTraces() {
  const std::string flatpak = runtimeFolder_ + "/.flatpak";
  // Only this process's own records: another run's are still in use.
  const std::string ours = "webkit-" + std::to_string(getpid()) + "-";
  if (GDir* entries = g_dir_open(flatpak.c_str(), 0, nullptr)) {
    while (const char* name = g_dir_read_name(entries))
      if (g_str_has_prefix(name, ours.c_str())) RemoveFolderOfFiles(flatpak + "/" + name);
    g_dir_close(entries);
  }
  if (!flatpakFolderExisted_) g_rmdir(flatpak.c_str());  // only if it is empty
  if (!engineFolderExisted_) {
    // Only the sockets the bus proxies made in it.
    const std::string engine = runtimeFolder_ + "/webkitgtk";
    if (GDir* entries = g_dir_open(engine.c_str(), 0, nullptr)) {
      while (const char* name = g_dir_read_name(entries)) {
        const std::string path = engine + "/" + name;
        if (g_str_has_prefix(name, "bus-proxy-") && !IsFolder(path)) g_remove(path.c_str());
      }
      g_dir_close(entries);
    }
    g_rmdir(engine.c_str());
  }
  if (!runtimeFolderExisted_) g_rmdir(runtimeFolder_.c_str());
}

}  // namespace formsnare
