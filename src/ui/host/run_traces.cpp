#include "ui/host/run_traces.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <gio/gio.h>
#include <glib.h>
#include <glib/gi18n.h>
#include <glib/gstdio.h>

namespace formsnare {

namespace {

bool IsFolder(const std::string& path) { return g_file_test(path.c_str(), G_FILE_TEST_IS_DIR); }

// The path with its links resolved as far as it exists: a folder yet to be
// made resolves through its parent.
std::string Resolved(const std::string& path) {
  if (char* real = realpath(path.c_str(), nullptr)) {
    std::string resolved = real;
    free(real);
    return resolved;
  }
  g_autofree char* parent = g_path_get_dirname(path.c_str());
  g_autofree char* name = g_path_get_basename(path.c_str());
  if (g_strcmp0(parent, path.c_str()) == 0) return path;
  const std::string base = Resolved(parent);
  return base == "/" ? "/" + std::string(name) : base + "/" + name;
}

bool IsWithin(const std::string& path, const std::string& folder) {
  if (folder == "/") return true;
  return path == folder ||
         (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/');
}

// Whether the engine's sandbox can bind what the engine makes in `folder`
// into the page's process: not under /var/tmp, which the sandbox makes a
// link, nor in the page's folder, which it shows read-only (but for the
// root, which it never binds).
bool SandboxCanUse(const std::string& folder, const std::string& pageFolder) {
  const std::string real = Resolved(folder);
  if (IsWithin(folder, "/var/tmp") || IsWithin(real, "/var/tmp")) return false;
  if (pageFolder.empty()) return true;
  const std::string page = Resolved(pageFolder);
  return page == "/" || !IsWithin(real, page);
}

// A socket no process listens on any more.
bool IsDeadSocket(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode)) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  const bool refused =
      connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno == ECONNREFUSED;
  close(probe);
  return refused;
}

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

// What the session keeps in the user's runtime folder, named where it is
// before the run works in a folder of its own: the session bus, and the
// Wayland display.
void KeepTheSessionsSockets(const std::string& userFolder) {
  const char* bus = g_getenv("DBUS_SESSION_BUS_ADDRESS");
  g_autofree char* busSocket = g_build_filename(userFolder.c_str(), "bus", nullptr);
  if ((!bus || !*bus) && g_file_test(busSocket, G_FILE_TEST_EXISTS)) {
    g_autofree char* escaped = g_dbus_address_escape_value(busSocket);
    g_autofree char* address = g_strconcat("unix:path=", escaped, nullptr);
    g_setenv("DBUS_SESSION_BUS_ADDRESS", address, TRUE);
  }
  const char* display = g_getenv("WAYLAND_DISPLAY");
  const std::string name = display && *display ? display : "wayland-0";
  if (g_path_is_absolute(name.c_str())) return;
  g_autofree char* socket = g_build_filename(userFolder.c_str(), name.c_str(), nullptr);
  if (g_file_test(socket, G_FILE_TEST_EXISTS)) g_setenv("WAYLAND_DISPLAY", socket, TRUE);
}

}  // namespace

RunTraces::RunTraces(const std::string& pageFolder) {
  const char* named = g_getenv("XDG_RUNTIME_DIR");
  const std::string userFolder = named && *named ? named : "";
  // Without one, GLib stands the user's cache folder in for it.
  const std::string shared = userFolder.empty() ? std::string(g_get_user_cache_dir()) : userFolder;
  if (SandboxCanUse(shared, pageFolder)) {
    UseSharedFolder(shared);
    return;
  }
  for (const char* base : {"/tmp", "/dev/shm"}) {
    if (!IsFolder(base) || !SandboxCanUse(std::string(base) + "/formsnare", pageFolder)) continue;
    std::string folder = std::string(base) + "/formsnare-runtime-XXXXXX";
    if (!g_mkdtemp_full(folder.data(), 0700)) continue;
    runtimeFolder_ = folder;
    privateFolder_ = true;
    break;
  }
  if (!privateFolder_)
    throw std::runtime_error(
        _("no folder for the browser engine's runtime files: /tmp and /dev/shm cannot be used beside this page"));
  if (!userFolder.empty()) KeepTheSessionsSockets(userFolder);
  // Before anything asks GLib, which keeps the first answer.
  g_setenv("XDG_RUNTIME_DIR", runtimeFolder_.c_str(), TRUE);
}

void RunTraces::UseSharedFolder(const std::string& folder) {
  runtimeFolder_ = folder;
  runtimeFolderExisted_ = IsFolder(folder);
  for (;;) {
    if (!IsFolder(folder)) g_mkdir_with_parents(folder.c_str(), 0700);
    lock_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock_ < 0) break;  // the engine will say what is wrong with it
    while (flock(lock_, LOCK_SH) != 0 && errno == EINTR) {
    }
    // The last run out of a folder it made removes it: locked after that,
    // the lock would hold a folder no longer there.
    struct stat locked {
    }, named{};
    if (fstat(lock_, &locked) == 0 && stat(folder.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
        locked.st_ino == named.st_ino)
      break;
    close(lock_);
    lock_ = -1;
  }
  if (GDir* entries = g_dir_open((folder + "/webkitgtk").c_str(), 0, nullptr)) {
    while (const char* name = g_dir_read_name(entries)) proxiesBefore_.insert(name);
    g_dir_close(entries);
  }
}

void RunTraces::CleanSharedFolder() {
  const std::string flatpak = runtimeFolder_ + "/.flatpak";
  // This process's own records: no other run reads them.
  const std::string ours = "webkit-" + std::to_string(getpid()) + "-";
  if (GDir* entries = g_dir_open(flatpak.c_str(), 0, nullptr)) {
    while (const char* name = g_dir_read_name(entries))
      if (g_str_has_prefix(name, ours.c_str())) RemoveFolderOfFiles(flatpak + "/" + name);
    g_dir_close(entries);
  }
  // The rest only when no other run is in the folder (the lock is ours
  // alone): a neighbour's bus proxies bind their sockets from it.
  if (lock_ < 0 || flock(lock_, LOCK_EX | LOCK_NB) != 0) return;
  // The folders the engine makes, whoever made them, once empty: the engine
  // makes them again as it needs them.
  g_rmdir(flatpak.c_str());
  const std::string engine = runtimeFolder_ + "/webkitgtk";
  if (GDir* entries = g_dir_open(engine.c_str(), 0, nullptr)) {
    while (const char* name = g_dir_read_name(entries)) {
      const std::string path = engine + "/" + name;
      // This run's own (made since it began: no other run was there to
      // make them), and any that no one listens on any more.
      if (g_str_has_prefix(name, "bus-proxy-") && (!proxiesBefore_.contains(name) || IsDeadSocket(path)))
        g_remove(path.c_str());
    }
    g_dir_close(entries);
  }
  g_rmdir(engine.c_str());
  if (!runtimeFolderExisted_) g_rmdir(runtimeFolder_.c_str());
}

RunTraces::~RunTraces() {
  if (privateFolder_) {
    std::error_code ignored;
    std::filesystem::remove_all(runtimeFolder_, ignored);
    return;
  }
  CleanSharedFolder();
  if (lock_ >= 0) close(lock_);
}

}  // namespace formsnare
