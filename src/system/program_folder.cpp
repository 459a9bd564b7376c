/*
 * Finds the program's folder by cutting the file name off the target of /proc/self/exe.
 */
#include "system/program_folder.h"

#include <unistd.h>

namespace formsnare {

std::string ProgramFolder() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  // readlink adds no closing zero, so the length must bound the text.
  std::string program(path, static_cast<size_t>(length));
  return program.substr(0, program.rfind('/'));
}

}  // namespace formsnare
