// Formsnare: shows a web form in a small browser window and prints what the
// user submits as one block of assignments on standard output.
//
// The story of a run: the command line is read once (support/parameters),
// standard output is reserved for our own text, the assignment format is
// chosen and the field store created (SupportStartup). Without parameters the usage line is printed.
// Otherwise the capture window runs (browser/browser.cpp) until it has a
// result or is closed; when it is destroyed it writes the result.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "browser/browser.h"
#include "exit_codes.h"
#include "help_text.h"
#include "forms/forms.h"
#include "gtk/gtk_toolkit.h"
#include "runtime/console.h"
#include "runtime/end_signals.h"
#include "support/results.h"
#include "support/startup.h"

namespace {

constexpr std::string_view UsageLine =
    "Usage: Formsnare URL width height left top assignment-mode methods-mode\r\n";

// The page a caller hands over on standard input. A terminal there (a
// script that forgot its heredoc) or nothing at all ends the run at once.
std::string ReadPageFromStandardInput() {
  const char* problem = nullptr;
  std::string page;
  if (StandardInputIsTerminal()) {
    problem = "the page is read from standard input, which is a terminal: give it with a pipe or a heredoc";
  } else {
    page = ReadStandardInput();
    if (page.empty()) problem = "standard input is empty: no page to show";
  }
  if (problem) {
    std::fprintf(stderr, "formsnare: %s\n", problem);
    std::exit(ExitUsageError);
  }
  return page;
}

int RunEntryPoint(const Parameters& parameters) {
  if (parameters.help) {
    WriteStandardOutput(HelpText);
    return ExitOk;
  }
  if (parameters.version) {
    WriteStandardOutput("formsnare " FORMSNARE_VERSION "\n");
    return ExitOk;
  }
  if (parameters.count == 0) {
    WriteStandardOutput(UsageLine);
    return ExitOk;
  }
  std::string page;
  if (parameters.pageOnStandardInput) page = ReadPageFromStandardInput();
  Application.UseToolkit(CreateGtkToolkit());
  RunWindowBranch(parameters, std::move(page));
  return ExitOk;
}

// Like a console program's default handler for an error nobody caught: a
// one-line description on standard output, exit code 1. Standard error
// gets it too, where a caller looks for what went wrong.
int ReportUnhandledError(const std::exception& error) {
  std::string description = std::string("formsnare: ") + error.what() + "\n";
  std::fputs(description.c_str(), stderr);
  try {
    WriteStandardOutput(description);
  } catch (const std::exception&) {
  }
  return ExitUnhandledError;
}

// Reads the command line; one that is not valid ends the run at once.
Parameters ReadCommandLine(int argc, char** argv) {
  try {
    return ReadParameters(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const EUsageError& error) {
    std::fprintf(stderr, "formsnare: %s\n", error.what());
    std::exit(ExitUsageError);
  }
}

}  // namespace

int main(int argc, char** argv) {
  CatchEndSignals();
  const Parameters parameters = ReadCommandLine(argc, argv);
  ReserveStandardOutput();
  SupportStartup(parameters);

  int exitCode;
  try {
    exitCode = RunEntryPoint(parameters);
  } catch (const std::exception& error) {
    return ReportUnhandledError(error);
  }
  // End phase: the window goes away and writes the result.
  Application.DestroyForms();
  CloseStandardOutput();
  if (ResultWriteFailed()) exitCode = ExitResultNotWritten;
  // All the caller gets has been written: end at once, without the toolkit's
  // and the engine's own clean-up at exit, which only delays the caller.
  // A sanitizer build ends normally, so that its leak check runs.
#if defined(__SANITIZE_ADDRESS__)
  return exitCode;
#else
  std::_Exit(exitCode);
#endif
}
