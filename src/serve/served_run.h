// A run shown by the resident engine of its display, when one is there.
//
// The run asks the engine at once and waits only a moment for its answer;
// without an engine, with an engine that does not answer in that moment or
// that cannot show it as the run would (another environment, a page that
// reads local files), the run starts itself, as it always could. Once the
// engine has shown it, the run waits for its end, passes an end signal on,
// and ends with the exit status the engine's run ended with.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace formsnare {

// The engine's run ended with this exit status; its result is written.
struct ServedStatus {
  int status = 0;
};
// The engine's run ended before it had a result (the engine died): why.
struct ServedRunLost {
  std::string reason;
};
// No engine took the run: it starts itself.
struct NotServed {};
using ServedRun = std::variant<NotServed, ServedStatus, ServedRunLost>;

// `arguments`: the command line without the program's name.
ServedRun RunOnTheEngine(const std::vector<std::string>& arguments);

}  // namespace formsnare
