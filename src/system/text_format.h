// The one formatter for the program's translated messages: every layer
// that writes a sentence with a value in it (a name, a path, a count) goes
// through it, so that a translator's format is read one way everywhere.
#pragma once

#include <string>

#include <glib.h>

namespace formsnare {

// printf for a translated format: `%s` stands for the arguments in turn.
std::string Printf(const char* format, ...) G_GNUC_PRINTF(1, 2);

}  // namespace formsnare
