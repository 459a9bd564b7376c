#pragma once

#include <string>

// The folder the running program lies in: what it ships beside it (the
// window module, the message catalogues) is found from there.
std::string ProgramFolder();
