// The program's own messages in the user's language (gettext, domain
// "formsnare"): the help text, what goes to standard error and the error
// box. Results and the usage line are never translated.
#pragma once

#include <string>

#include <glib/gi18n.h>

namespace formsnare {

// Reads the user's language from the environment and finds the catalogue
// (beside the program in a build tree, under its prefix once installed).
void StartTranslation();

// printf for a translated format: `%s` stands for the arguments in turn.
std::string Printf(const char* format, ...) G_GNUC_PRINTF(1, 2);

}  // namespace formsnare
