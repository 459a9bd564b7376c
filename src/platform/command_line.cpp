/*
 * Holds the arguments in one process-wide list that each setter call replaces whole.
 */
#include "platform/command_line.h"

namespace {
std::vector<std::string> parameters;
}

void SetCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> words;
  // Skips argv[0], conventionally the program's own name, so ParamStr(1) gives argv[1].
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  SetParameters(std::move(words));
}

void SetParameters(std::vector<std::string> words) { parameters = std::move(words); }

int ParamCount() { return static_cast<int>(parameters.size()); }

std::string ParamStr(int index) {
  if (index < 1 || index > ParamCount()) return {};
  return parameters[static_cast<size_t>(index - 1)];
}
