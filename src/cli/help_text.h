// What --help prints: the usage line, the parameters, the options and the
// formats, short enough to read in a terminal. (Translated: see po/.)
#pragma once

#include <glib/gi18n.h>

namespace formsnare {

// xgettext:no-c-format
inline constexpr const char* HelpText =
    N_("Usage: formsnare [OPTION]... URL [width height left top assignment-mode methods-mode]\n"
       "Shows the web form at URL in a small window and prints what the user submits\n"
       "on standard output, without sending it anywhere.\n"
       "\n"
       "Parameters (a \"-\" keeps a number's default):\n"
       "  URL              the page to show: http(s):, file: or a local file's path;\n"
       "                   - reads the page from standard input\n"
       "  width height     the window's outer size in pixels (250 330)\n"
       "  left top         the window's position on the screen (centred near the top)\n"
       "  assignment-mode  1 batch SET lines, 2 SAS %let statements (default),\n"
       "                   3 XML table, 4 name=value lines\n"
       "  methods-mode     0 POST body then query string (default), 1 query then body,\n"
       "                   2 body only, 3 query only\n"
       "\n"
       "Options (anywhere on the command line; -- ends them):\n"
       "  --json             print one JSON document with the values decoded,\n"
       "                     instead of the assignment format\n"
       "  --shell            print NAME='VALUE' lines with the values decoded, for\n"
       "                     eval \"$(formsnare --shell ...)\"\n"
       "  --timeout=SECONDS  end with a warning result when nothing is submitted in time\n"
       "  --title=TEXT       the window's caption\n"
       "  --fill=NAME=VALUE  give the page's controls named NAME the value VALUE\n"
       "                     (as often as needed)\n"
       "  --fit              size the window to the page\n"
       "  --prefix=TEXT      put TEXT before every name in the four formats and --shell\n"
       "                     (with their name rules applied to the whole name)\n"
       "  --exit-status      the exit status tells the outcome: 0 submitted, 1 cancelled\n"
       "                     or closed, 3 the page could not be loaded, 4 the program\n"
       "                     failed, 5 timeout\n"
       "  -h, --help         this text\n"
       "  --version          the program's version\n"
       "\n"
       "A submission ends with _PROGRAM_, _AUTHOR_ and _WEBSITE_ entries; a form's\n"
       "cancel (_ACTION_=cancel) gives that entry alone. A failed page gives\n"
       "_ACTION_=_ERROR_, a window closed without a submission (Escape, or a signal)\n"
       "_ACTION_=_WARNING_. Exit status: 0 with a result, 1 when the program could not\n"
       "run or the result could not be written, 2 for a command line that is not valid.\n"
       "Escape or Ctrl+W closes the window; Ctrl+plus, Ctrl+minus and Ctrl+0 zoom.\n");

// What --help prints after that: the form from the command line.
inline constexpr const char* FieldHelpText =
    N_("\n"
       "A form from the command line, without a URL:\n"
       "  formsnare [OPTION]... --field=NAME[:TYPE] [FIELD OPTION]... [--field=...]...\n"
       "            [width height left top assignment-mode methods-mode]\n"
       "The result is NAME='VALUE' lines (as with --shell) unless --json or an\n"
       "assignment-mode is given; the exit status tells the outcome (as with\n"
       "--exit-status); the window takes the form's size, centred, unless a size or\n"
       "a place is given. OK (or Enter in a one-line field) sends the form, once\n"
       "every value is valid; Cancel gives _ACTION_=cancel.\n"
       "  --field=NAME[:TYPE]     a field; TYPE is text (default), password, textarea,\n"
       "                          email, url, tel, number, integer, range, date, time,\n"
       "                          datetime, color, checkbox (sends on), select, radio,\n"
       "                          checks (several values), file, files, folder (full\n"
       "                          paths, typed or chosen), hidden, label (text only)\n"
       "Field options, each for the --field before it:\n"
       "  --label=TEXT            the text shown (default: NAME)\n"
       "  --value=TEXT            the value to start with (repeat: checks, files,\n"
       "                          --multiple)\n"
       "  --placeholder=TEXT      shown in an empty field\n"
       "  --hint=TEXT             help shown under the field\n"
       "  --required              the form is not sent while the field is empty\n"
       "  --readonly              shown, not changed\n"
       "  --pattern=REGEX         the whole value must match (as HTML's pattern)\n"
       "  --min=, --max=, --step= limits of a number, range, date or time\n"
       "  --minlength=N, --maxlength=N  the value's length in characters\n"
       "  --option=VALUE[=LABEL]  a choice of a select, radio or checks (repeat)\n"
       "  --multiple              a select of several values\n"
       "  --rows=N                a textarea's height in lines\n"
       "  --accept=LIST           the files a file field offers: .pdf,image/*\n"
       "  --invalid=TEXT          the message shown when the value is not valid\n");

}  // namespace formsnare
