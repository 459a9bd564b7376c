#pragma once

#include <string>

namespace formsnare {

// The folder the running program lies in: what it ships beside it (the
// window module, the message catalogues) is found from there. Empty when
// the system does not tell (no /proc): then nothing is looked for, rather
// than in whatever folder the caller happens to be.
std::string ProgramFolder();

}  // namespace formsnare
