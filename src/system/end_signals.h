// SIGTERM, SIGINT and SIGHUP: the caller (a terminal, `timeout`, a script
// ending its process group) asks the run to end. They are caught from the
// first line of main, so that one arriving before the window exists still
// ends the run with a result instead of killing it.
#pragma once

namespace formsnare {

void CatchEndSignals();
// Whether one has arrived: handled already, or still waiting to be.
bool EndSignalArrived();
// A descriptor that becomes readable when one arrives, for an event loop;
// DrainEndSignals empties it again.
int EndSignalDescriptor();
void DrainEndSignals();

}  // namespace formsnare
