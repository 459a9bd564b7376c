#include "system/private_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include <glib/gi18n.h>

#include "system/program_folder.h"

namespace formsnare {

namespace {

// Where the module is installed, relative to the program's prefix; and, in
// a build tree, beside the program.
std::string ModulePath(const std::string& folder) {
  std::string installed = folder + "/../" FORMSNARE_MODULE_INSTALL_PATH;
  if (access(installed.c_str(), R_OK) == 0) return installed;
  return folder + "/" FORMSNARE_MODULE_FILE;
}

}  // namespace

void* PrivateModuleSymbol(const char* symbol) {
  const std::string folder = ProgramFolder();
  if (folder.empty()) throw std::runtime_error(_("cannot load the window module: the program's folder is unknown"));
  const std::string path = ModulePath(folder);
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) throw std::runtime_error(std::string(_("cannot load the window module: ")) + dlerror());
  void* address = dlsym(module, symbol);
  if (!address) throw std::runtime_error(std::string(_("cannot load the window module: ")) + path);
  return address;
}

}  // namespace formsnare
