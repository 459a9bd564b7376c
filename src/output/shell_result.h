// The run's result as POSIX shell assignments (--shell), for a script to
// read with eval or ".".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "capture/outcome.h"
#include "form/value_kind.h"

namespace formsnare {

// A name as a shell variable's: every character outside [A-Za-z0-9_] is
// "_", and "_" goes before a leading digit. A name that the shell itself
// sets, reads or keeps (every shell variable of POSIX's, dash's and bash's
// lists, such as PATH, IFS, PS1, RANDOM, UID; every BASH*, LC_* and LD_*
// name) gets "_" in front too: a page chooses its names, and evaluating the
// result must neither run anything nor change how the script's commands run.
std::string ShellName(std::string_view utf8);

// A text as one word of a POSIX shell: in single quotes, inside which every
// byte stands for itself; a "'" is written '\''.
void AppendShellQuoted(std::string_view text, std::string& out);

// One NAME='VALUE' line per entry, in the order sent: each name and value
// decoded in the encoding it was sent in (as the JSON result decodes them),
// a line break the web sends as CR LF as one LF, a value cut at a U+0000
// (which no shell variable holds) and its name listed in the entry
// _TRUNCATED_. Names as ShellName makes them, `prefix` before each; names
// that are one after that, or that the page repeats, numbered as the
// assignment formats number them (a count entry NAME0, the values under
// NAME1, NAME2, ..., the first also under NAME), never into one of the
// shell's own names (a repeated PS is numbered _PS0, _PS1, ...). A cancel gives the cancel
// entry alone, a run without a submission the formats' _ACTION_ and
// _WARNING_ or _ERROR_ entries; no identification entries. `formFields`:
// the fields of the program's own form, of which those a submission sent
// nothing for are answered empty (see unanswered_fields.h).
std::string RenderShell(const Outcome& outcome, std::string_view prefix = {},
                        const std::vector<ExpectedValue>& formFields = {});

}  // namespace formsnare
