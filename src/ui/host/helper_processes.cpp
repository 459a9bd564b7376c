#include "ui/host/helper_processes.h"

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <csignal>
#include <sstream>
#include <vector>

#include <glib-unix.h>

#include "ui/glue/callback_guard.h"

namespace formsnare {

namespace {

struct Child {
  pid_t pid;
  std::string name;  // as the kernel keeps it: at most 15 characters
};

// The kernel's list of a process's children, thread by thread.
std::vector<Child> Children(const std::string& process = "self") {
  std::vector<Child> children;
  const std::string folder = "/proc/" + process + "/task/";
  DIR* tasks = opendir(folder.c_str());
  if (!tasks) return children;
  while (dirent* task = readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    std::istringstream list(ProcFile(folder + task->d_name + "/children"));
    for (pid_t pid; list >> pid;) {
      std::string name = ProcFile("/proc/" + std::to_string(pid) + "/comm");
      if (name.empty()) continue;
      name.erase(name.find_last_not_of('\n') + 1);
      children.push_back({pid, name});
    }
  }
  closedir(tasks);
  return children;
}

// A child of this process whose name is `name`; 0 if there is none.
pid_t FindChild(const std::string& name) {
  for (const Child& child : Children())
    if (child.name == name.substr(0, 15)) return child.pid;
  return 0;
}

// A process and everything below it, the deepest first. SIGKILL: the
// engine's helpers keep nothing worth a clean exit (the context is
// ephemeral), and a page process torn down half-way under its sandbox would
// print the C library's complaints on the caller's standard error.
void KillTree(pid_t pid) {
  for (const Child& child : Children(std::to_string(pid))) KillTree(child.pid);
  kill(pid, SIGKILL);
}

}  // namespace

namespace {

void CollectNamed(const std::string& process, const std::string& name, std::vector<pid_t>& found) {
  for (const Child& child : Children(process)) {
    if (child.name == name.substr(0, 15)) found.push_back(child.pid);
    CollectNamed(std::to_string(child.pid), name, found);
  }
}

}  // namespace

std::vector<pid_t> HelperProcessesNamed(const std::string& name) {
  std::vector<pid_t> found;
  CollectNamed("self", name, found);
  return found;
}

std::string ProcFile(const std::string& path) {
  g_autofree char* text = nullptr;
  if (!g_file_get_contents(path.c_str(), &text, nullptr, nullptr)) return {};
  return text;
}

void EndHelperProcesses() {
  // The page's process runs inside the sandbox launcher, bwrap.
  for (const Child& child : Children())
    if (child.name.rfind("WebKit", 0) == 0 || child.name == "bwrap") KillTree(child.pid);
}

void HelperProcessWatch::StartIfRunning(std::function<void()> onExit) {
  if (pidFd_ >= 0) return;
  pid_t pid = FindChild(processName_);
  if (pid == 0) return;
  pidFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidFd_ < 0) return;  // an old kernel: no watch
  onExit_ = std::move(onExit);
  source_ = g_unix_fd_add(pidFd_, G_IO_IN, Guarded<OnReadable>, this);
}

void HelperProcessWatch::Stop() {
  if (source_) g_source_remove(source_);
  source_ = 0;
  if (pidFd_ >= 0) close(pidFd_);
  pidFd_ = -1;
}

gboolean HelperProcessWatch::OnReadable(gint, GIOCondition, gpointer self) {
  auto* watch = static_cast<HelperProcessWatch*>(self);
  auto onExit = std::move(watch->onExit_);
  watch->source_ = 0;
  close(watch->pidFd_);
  watch->pidFd_ = -1;
  if (onExit) onExit();
  return G_SOURCE_REMOVE;
}

}  // namespace formsnare
