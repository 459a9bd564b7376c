#include "serve/run_request.h"

#include <algorithm>
#include <array>

#include <cstdlib>
#include <iterator>

#include <unistd.h>

#include "serve/handoff_channel.h"

extern char** environ;

namespace formsnare {

std::string EncodeRunRequest(const RunRequest& request) {
  // The folder, the count of arguments, the arguments, the environment.
  std::vector<std::string> texts{request.folder, std::to_string(request.arguments.size())};
  texts.insert(texts.end(), request.arguments.begin(), request.arguments.end());
  texts.insert(texts.end(), request.environment.begin(), request.environment.end());
  return PackTexts(texts);
}

std::optional<RunRequest> DecodeRunRequest(std::string_view payload) {
  const auto texts = UnpackTexts(payload);
  if (!texts || texts->size() < 2) return std::nullopt;
  const std::string& count = (*texts)[1];
  if (count.empty() || count.size() > 9 || !std::all_of(count.begin(), count.end(), ::isdigit)) return std::nullopt;
  const size_t arguments = std::stoul(count);
  if (arguments > texts->size() - 2) return std::nullopt;
  RunRequest request;
  request.folder = (*texts)[0];
  request.arguments.assign(texts->begin() + 2, texts->begin() + 2 + static_cast<long>(arguments));
  request.environment.assign(texts->begin() + 2 + static_cast<long>(arguments), texts->end());
  return request;
}

std::vector<std::string> ProcessEnvironment() {
  std::vector<std::string> variables;
  for (char** entry = environ; entry && *entry; ++entry) variables.emplace_back(*entry);
  return variables;
}

namespace {

// The names (or the beginnings of names) of what is read at start-up.
constexpr std::array StartingVariables = {
    "DISPLAY",
    "WAYLAND_",
    "XAUTHORITY",
    "XDG_RUNTIME_DIR",
    "XDG_CONFIG_HOME",
    "XDG_CACHE_HOME",
    "XDG_DATA_HOME",
    "XDG_STATE_HOME",
    "XDG_DATA_DIRS",
    "XDG_CONFIG_DIRS",
    "XDG_CURRENT_DESKTOP",
    "HOME",
    "LANG",
    "LANGUAGE",
    "LC_",
    "TZ",
    "GTK",
    "GDK",
    "WEBKIT",
    "JSC_",
    "G_",
    "GIO_",
    "GSETTINGS",
    "GST_",
    "DBUS_SESSION_BUS_ADDRESS",
    "NO_AT_BRIDGE",
    "AT_SPI",
    "LD_",
    "MALLOC",
    "ASAN_",
    "UBSAN_",
    "LSAN_",
    "FONTCONFIG",
    "FC_",
    "MESA",
    "LIBGL",
    "EGL",
    "__EGL",
    "__GL",
    "GALLIUM",
    "XCURSOR",
    "PANGO",
    "TMPDIR",
};

bool Starting(std::string_view variable) {
  const std::string_view name = variable.substr(0, variable.find('='));
  return std::any_of(StartingVariables.begin(), StartingVariables.end(), [&](std::string_view start) {
    // A whole name, or the start of a family ending in "_" or naming a library.
    return name == start || (name.starts_with(start) && (start.ends_with('_') || start.size() >= 3));
  });
}

std::vector<std::string> StartingPart(const std::vector<std::string>& environment) {
  std::vector<std::string> part;
  std::copy_if(environment.begin(), environment.end(), std::back_inserter(part), Starting);
  std::sort(part.begin(), part.end());
  return part;
}

}  // namespace

void TakeRunEnvironment(const std::vector<std::string>& run) {
  for (const std::string& variable : ProcessEnvironment())
    if (!Starting(variable)) unsetenv(variable.substr(0, variable.find('=')).c_str());
  for (const std::string& variable : run) {
    const size_t equals = variable.find('=');
    if (equals == std::string::npos || equals == 0 || Starting(variable)) continue;
    setenv(variable.substr(0, equals).c_str(), variable.c_str() + equals + 1, 1);
  }
}

bool SameStartingEnvironment(const std::vector<std::string>& engine, const std::vector<std::string>& run) {
  return StartingPart(engine) == StartingPart(run);
}

}  // namespace formsnare
