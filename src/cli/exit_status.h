// Every exit status of the program, in one place.
#pragma once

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
