// Formsnare: shows a web form in a small window and prints what the user
// submits as one block of assignments on standard output.
//
// The story of a run: the command line is read once; standard output is
// reserved for our own text; without parameters the usage line is printed.
// Otherwise the page (from a URL, or from standard input) is shown in the
// capture window until the run has its one outcome; the window goes away,
// the outcome is rendered in the format asked for, and written.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "capture/session.h"
#include "cli/exit_status.h"
#include "cli/help_text.h"
#include "cli/options.h"
#include "output/json_result.h"
#include "output/result.h"
#include "system/end_signals.h"
#include "system/standard_streams.h"
#include "ui/capture_window.h"

namespace {

constexpr std::string_view UsageLine =
    "Usage: Formsnare URL width height left top assignment-mode methods-mode\r\n";

[[noreturn]] void ExitWithMessage(const std::string& message, ExitStatus status) {
  std::fprintf(stderr, "formsnare: %s\n", message.c_str());
  std::exit(status);
}

// Reads the command line; one that is not valid ends the run at once.
Options ReadCommandLine(int argc, char** argv) {
  try {
    return ReadOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& error) {
    ExitWithMessage(error.what(), ExitUsageError);
  }
}

// The page a caller hands over on standard input. A terminal there (a
// script that forgot its heredoc), a closed one or nothing at all ends the
// run at once.
std::string ReadPageFromStandardInput() {
  if (StandardInputIsTerminal())
    ExitWithMessage("the page is read from standard input, which is a terminal: give it with a pipe or a heredoc",
                    ExitUsageError);
  std::string page;
  try {
    page = ReadStandardInput();
  } catch (const std::exception& error) {
    ExitWithMessage(error.what(), ExitUsageError);
  }
  if (page.empty()) ExitWithMessage("standard input is empty: no page to show", ExitUsageError);
  return page;
}

// Writes the text the caller reads; a text that did not reach the caller
// whole is a failed run.
int WriteForCaller(std::string_view text) {
  try {
    WriteStandardOutput(text);
    CloseStandardOutput();
    return ExitOk;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "formsnare: %s\n", error.what());
    return ExitFailure;
  }
}

// Like a console program's default handler for an error nobody caught: a
// one-line description on standard output, exit status 1. Standard error
// gets it too, where a caller looks for what went wrong.
int ReportUnhandledError(const std::exception& error) {
  const std::string description = std::string("formsnare: ") + error.what() + "\n";
  std::fputs(description.c_str(), stderr);
  try {
    WriteStandardOutput(description);
  } catch (const std::exception&) {
  }
  return ExitFailure;
}

int Run(const Options& options) {
  if (options.help) return WriteForCaller(HelpText);
  if (options.version) return WriteForCaller("formsnare " FORMSNARE_VERSION "\n");
  if (options.positionalCount == 0) return WriteForCaller(UsageLine);

  std::string page;
  if (options.pageOnStandardInput) page = ReadPageFromStandardInput();
  Outcome outcome;
  try {
    outcome = RunCaptureWindow(options, std::move(page));
  } catch (const std::exception& error) {
    return ReportUnhandledError(error);
  }
  const std::string result = options.json ? RenderJson(outcome) : RenderResult(outcome, options.format);
  return WriteForCaller(result);
}

}  // namespace

int main(int argc, char** argv) {
  // From the first line: a signal that comes before the window exists
  // still ends the run with a result instead of killing it.
  CatchEndSignals();
  const Options options = ReadCommandLine(argc, argv);
  ReserveStandardOutput();
  const int status = Run(options);
  // All the caller gets has been written: end at once, without the toolkit's
  // and the engine's own clean-up at exit, which only delays the caller.
  // A sanitizer build ends normally, so that its leak check runs.
#if defined(__SANITIZE_ADDRESS__)
  return status;
#else
  std::_Exit(status);
#endif
}
