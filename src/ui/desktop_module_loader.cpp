// Finds and loads the window module; part of the program itself, not of the
// module.
#include <dlfcn.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include <glib/gi18n.h>

#include "system/program_folder.h"
#include "ui/desktop_module.h"

namespace {

// Where the module is installed, relative to the program's prefix; and, in
// a build tree, beside the program.
std::string ModulePath(const std::string& folder) {
  const std::string installed = folder + "/../" FORMSNARE_MODULE_INSTALL_PATH;
  if (access(installed.c_str(), R_OK) == 0) return installed;
  return folder + "/" FORMSNARE_MODULE_FILE;
}

}  // namespace

Desktop OpenDesktop(CaptureEvents& events, int endSignalDescriptor) {
  const std::string folder = ProgramFolder();
  if (folder.empty()) throw std::runtime_error(_("cannot load the window module: the program's folder is unknown"));
  const std::string path = ModulePath(folder);
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) throw std::runtime_error(std::string(_("cannot load the window module: ")) + dlerror());
  auto open = reinterpret_cast<decltype(&formsnare_open_desktop)>(dlsym(module, "formsnare_open_desktop"));
  if (!open) throw std::runtime_error(std::string(_("cannot load the window module: ")) + path);
  Window* window = nullptr;
  WebView* view = nullptr;
  open(&events, endSignalDescriptor, &window, &view);
  Desktop desktop;
  desktop.window.reset(window);
  desktop.view.reset(view);
  return desktop;
}
