// The kinds of frame a run, the resident engine and its spare process send.
#pragma once

namespace formsnare {

// Run to engine: the request.
constexpr char RequestFrame = 'R';
// Engine to run: the request is taken, or the run is to start itself.
constexpr char AcceptedFrame = 'A';
constexpr char DeclinedFrame = 'D';
// Run to engine: show it, with its standard input, output and error (the
// run is waiting for its end).
constexpr char GoFrame = 'G';
// Run to engine: an end signal came to the run.
constexpr char EndSignalFrame = 'S';
// Engine to run: the run's exit status (four bytes).
constexpr char StatusFrame = 'E';

// Engine to its spare process: a run's connection (one descriptor).
constexpr char ConnectionFrame = 'C';
// Spare process to engine: ready for a run; has taken one.
constexpr char ReadyFrame = 'r';
constexpr char TakenFrame = 't';

}  // namespace formsnare
