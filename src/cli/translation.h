// The program's own messages in the user's language (gettext, domain
// "formsnare"): the help text, what goes to standard error and the error
// box. Results and the usage line are never translated.
#pragma once

#include <string>

#include <glib/gi18n.h>

#include "system/text_format.h"

namespace formsnare {

// Reads the user's language from the environment and finds the catalogue
// (beside the program in a build tree, under its prefix once installed).
void StartTranslation();

}  // namespace formsnare
