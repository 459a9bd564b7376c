// Every exit status of the program, in one place.
#pragma once

namespace formsnare {

enum ExitStatus : int {
  // The usage line, the help or the version was printed, or the run ended
  // with its result written in full, whatever the result says.
  ExitOk = 0,
  // The program could not run (no display: the description goes to standard
  // output and standard error), or the result could not be written in full
  // (a line on standard error).
  ExitFailure = 1,
  // A command line that is not valid (an option unknown, given twice or
  // with a value that is not valid), or no page on standard input for "-":
  // a line on standard error, no window.
  ExitUsageError = 2,
};

// With --exit-status the exit status tells the outcome, as dialog tools do
// (zenity: 1 for a cancel or a closed window, 5 for a timeout); the codes
// above keep their meaning, and two of the program's own say what failed.
enum OutcomeExitStatus : int {
  ExitSubmitted = 0,
  ExitCancelledOrClosed = 1,  // the form's cancel, the window closed (Escape too), a signal
  ExitLoadFailed = 3,         // the page could not be loaded
  ExitProgramFailed = 4,      // no display, or the result could not be written in full
  ExitTimedOut = 5,
};

}  // namespace formsnare
