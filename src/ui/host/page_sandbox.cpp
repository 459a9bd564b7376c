#include "ui/host/page_sandbox.h"

#include <sstream>

#include <glib.h>
#include <glib/gi18n.h>

#include "ui/host/helper_processes.h"

namespace formsnare {

namespace {

constexpr const char* FlatpakMarker = "/.flatpak-info";

// A field of a process's status, as the kernel writes it ("2" for Seccomp
// with a filter in force); empty when the process is gone.
std::string StatusField(const std::string& process, const std::string& field) {
  std::istringstream status(ProcFile("/proc/" + process + "/status"));
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) != 0) continue;
    std::istringstream value(line.substr(field.size() + 1));
    std::string word;
    value >> word;
    return word;
  }
  return {};
}

std::string MountNamespace(const std::string& process) {
  g_autofree char* link = g_file_read_link(("/proc/" + process + "/ns/mnt").c_str(), nullptr);
  return link ? link : "";
}

// Flatpak runs every program it starts under a seccomp filter; a marker
// file without one is no Flatpak.
bool InsideFlatpak() { return g_file_test(FlatpakMarker, G_FILE_TEST_EXISTS) && StatusField("self", "Seccomp") == "2"; }

}  // namespace

std::string WhyThePageCannotBeSandboxed() {
  if (g_file_test(FlatpakMarker, G_FILE_TEST_EXISTS) && !InsideFlatpak())
    return _("the page cannot be sandboxed: /.flatpak-info exists, but this program does not run in Flatpak");
  if (InsideFlatpak()) return {};
  g_autofree char* bubblewrap = g_find_program_in_path("bwrap");
  if (!bubblewrap) return _("the page cannot be sandboxed: bwrap (bubblewrap) is not installed");
  return {};
}

std::string WhyThePageIsNotSandboxed() {
  // Flatpak starts the page's process itself, outside this program's reach.
  if (InsideFlatpak()) return {};
  const auto pages = HelperProcessesNamed("WebKitWebProcess");
  if (pages.empty()) return "the page's process was not found where its sandbox would be";
  const std::string ours = MountNamespace("self");
  for (pid_t page : pages) {
    const std::string process = std::to_string(page);
    if (StatusField(process, "Seccomp") != "2" || MountNamespace(process) == ours)
      return "the page's process runs without the engine's sandbox";
  }
  return {};
}

}  // namespace formsnare
