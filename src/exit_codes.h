// Every way the process can end, in one place.
#pragma once

enum ExitCode : int {
  ExitOk = 0,              // usage line, help or version printed, or the window's loop ended (whatever the result)
  ExitUnhandledError = 1,  // an error escaped the entry point; its description is on standard output
  ExitResultNotWritten = 1,  // the result could not be written in full; the description is on standard error
  ExitUsageError = 2,        // an option that is unknown, given twice or not valid, or no page on
                             // standard input for "-"; no window shown
};
