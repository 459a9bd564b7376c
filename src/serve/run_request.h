// What a run hands the resident engine: its command line, its folder and
// its environment, with its standard input, output and error beside them;
// and whether an engine started in one environment can show the run as the
// run would itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formsnare {

struct RunRequest {
  std::vector<std::string> arguments;    // without the program's name
  std::string folder;                    // the run's current folder
  std::vector<std::string> environment;  // NAME=VALUE, as environ holds them
};

std::string EncodeRunRequest(const RunRequest& request);
std::optional<RunRequest> DecodeRunRequest(std::string_view payload);

// The environment of this process, as environ holds it.
std::vector<std::string> ProcessEnvironment();

// Whether a page engine started in `engine`'s environment shows a run of
// `run`'s environment as the run would: the variables that the toolkit,
// the page's engine, its sandbox and the program read as they start (the
// display, the user's folders and languages, the time zone, the session
// bus, the libraries' own settings) are the same in both. The rest (a
// script's own variables, the search path for what the run starts
// later) the run's process takes as its own once it has the run.
bool SameStartingEnvironment(const std::vector<std::string>& engine, const std::vector<std::string>& run);

// Makes this process's environment the run's, but for the variables read
// at start-up, which stay as the start left them.
void TakeRunEnvironment(const std::vector<std::string>& run);

}  // namespace formsnare
