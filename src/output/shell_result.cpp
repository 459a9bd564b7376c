#include "output/shell_result.h"

#include <algorithm>
#include <array>
#include <optional>

#include <glib.h>

#include "output/decoded_text.h"
#include "output/numbered_fields.h"
#include "output/result.h"
#include "output/unanswered_fields.h"

namespace formsnare {

namespace {

// Every variable that a POSIX shell, dash or bash sets, reads or keeps, as
// their manuals list them (POSIX's "Shell Variables", dash(1)'s
// "Environment", bash(1)'s "Shell Variables"). Assigning one may run code
// (bash evaluates RANDOM, SECONDS and the like as arithmetic, and an array
// subscript there runs $(...); PS0 and PS4 are expanded later), change how
// commands are found or run (PATH, EXECIGNORE, GLOBIGNORE, POSIXLY_CORRECT)
// or end the evaluation (a read-only UID). Names beginning with BASH, LC_
// and LD_ are refused by their beginning.
constexpr std::array<std::string_view, 85> ShellVariables = {"_",
                                                             "CDPATH",
                                                             "CHILD_MAX",
                                                             "COLUMNS",
                                                             "COMPREPLY",
                                                             "COMP_CWORD",
                                                             "COMP_KEY",
                                                             "COMP_LINE",
                                                             "COMP_POINT",
                                                             "COMP_TYPE",
                                                             "COMP_WORDBREAKS",
                                                             "COMP_WORDS",
                                                             "COPROC",
                                                             "DIRSTACK",
                                                             "EMACS",
                                                             "ENV",
                                                             "EPOCHREALTIME",
                                                             "EPOCHSECONDS",
                                                             "EUID",
                                                             "EXECIGNORE",
                                                             "FCEDIT",
                                                             "FIGNORE",
                                                             "FUNCNAME",
                                                             "FUNCNEST",
                                                             "GLOBIGNORE",
                                                             "GROUPS",
                                                             "HISTCMD",
                                                             "HISTCONTROL",
                                                             "HISTFILE",
                                                             "HISTFILESIZE",
                                                             "HISTIGNORE",
                                                             "HISTSIZE",
                                                             "HISTTIMEFORMAT",
                                                             "HOME",
                                                             "HOSTFILE",
                                                             "HOSTNAME",
                                                             "HOSTTYPE",
                                                             "IFS",
                                                             "IGNOREEOF",
                                                             "INPUTRC",
                                                             "INSIDE_EMACS",
                                                             "LANG",
                                                             "LINENO",
                                                             "LINES",
                                                             "MACHTYPE",
                                                             "MAIL",
                                                             "MAILCHECK",
                                                             "MAILPATH",
                                                             "MAPFILE",
                                                             "NLSPATH",
                                                             "OLDPWD",
                                                             "OPTARG",
                                                             "OPTERR",
                                                             "OPTIND",
                                                             "OSTYPE",
                                                             "PATH",
                                                             "PIPESTATUS",
                                                             "POSIXLY_CORRECT",
                                                             "PPID",
                                                             "PROMPT_COMMAND",
                                                             "PROMPT_DIRTRIM",
                                                             "PS0",
                                                             "PS1",
                                                             "PS2",
                                                             "PS3",
                                                             "PS4",
                                                             "PWD",
                                                             "RANDOM",
                                                             "READLINE_ARGUMENT",
                                                             "READLINE_LINE",
                                                             "READLINE_MARK",
                                                             "READLINE_POINT",
                                                             "REPLY",
                                                             "SECONDS",
                                                             "SHELL",
                                                             "SHELLOPTS",
                                                             "SHLVL",
                                                             "SRANDOM",
                                                             "TERM",
                                                             "TIMEFORMAT",
                                                             "TMOUT",
                                                             "TMPDIR",
                                                             "UID",
                                                             "auto_resume",
                                                             "histchars"};

bool IsTheShellsOwn(std::string_view name) {
  if (name.starts_with("BASH") || name.starts_with("LC_") || name.starts_with("LD_")) return true;
  return std::find(ShellVariables.begin(), ShellVariables.end(), name) != ShellVariables.end();
}

// Whether numbering a repeated name would make one of the shell's own
// (a page sending PS four times would get PS1 to PS4 through).
bool NumberingMakesTheShellsOwn(std::string_view base) {
  for (char digit = '0'; digit <= '9'; ++digit)
    if (IsTheShellsOwn(std::string(base) + digit)) return true;
  return false;
}

}  // namespace

std::string ShellName(std::string_view utf8) {
  const std::string valid = ValidUtf8(utf8);
  std::string name;
  name.reserve(valid.size() + 1);
  for (const char* at = valid.c_str(); at < valid.c_str() + valid.size(); at = g_utf8_next_char(at)) {
    // (The loop runs by length: a U+0000 is one character like any other.)
    if (g_ascii_isalnum(*at) || *at == '_')
      name += *at;
    else
      name += '_';
  }
  if (name.empty() || g_ascii_isdigit(name[0]) || IsTheShellsOwn(name)) name.insert(0, "_");
  return name;
}

void AppendShellQuoted(std::string_view text, std::string& out) {
  out += '\'';
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  out += '\'';
}

namespace {

// A decoded value as a shell variable holds it: line breaks as LF, up to a
// U+0000.
std::string ShellValue(std::string_view value) { return WithLineFeeds(value.substr(0, value.find('\0'))); }

}  // namespace

std::string RenderShell(const Outcome& outcome, std::string_view prefix, const std::vector<ExpectedValue>& formFields) {
  auto shellName = [prefix](std::string_view decoded) { return ShellName(std::string(prefix) + std::string(decoded)); };
  // A shell's names are case-sensitive.
  NumberedFields fields(false, NumberingMakesTheShellsOwn);
  const bool submitted = outcome.kind == Outcome::Kind::Submitted || outcome.kind == Outcome::Kind::Cancelled;
  if (const auto cancel = outcome.kind == Outcome::Kind::Cancelled ? CancelEntry(outcome) : std::nullopt) {
    // The cancel entry alone, as in every format.
    fields.Add(shellName(DecodedSent(outcome, cancel->first, outcome.encoding).text),
               DecodedSent(outcome, cancel->second, outcome.encoding).text);
  } else if (submitted) {
    // Every name is known before the first is stored, so that numbering
    // keeps clear of names that come later.
    auto forEachDecoded = [&outcome](auto take) {
      ForEachSentEntry(outcome, [&](std::string_view name, std::string_view value, std::string_view encoding) {
        if (name.empty()) return;  // no variable has an empty name
        take(DecodedSent(outcome, name, encoding).text, value, encoding);
      });
    };
    const std::vector<UnansweredField> unanswered = UnansweredFields(outcome, formFields);
    forEachDecoded(
        [&](const std::string& name, std::string_view, std::string_view) { fields.Reserve(shellName(name)); });
    for (const UnansweredField& field : unanswered) {
      fields.Reserve(shellName(field.name));
      if (field.group) fields.Reserve(shellName(GroupCountName(field.name)));
    }
    forEachDecoded([&](const std::string& name, std::string_view value, std::string_view encoding) {
      fields.Add(shellName(name), DecodedSent(outcome, value, encoding).text);
    });
    for (const UnansweredField& field : unanswered) {
      fields.Add(shellName(field.name), "");
      if (field.group) fields.Add(shellName(GroupCountName(field.name)), "0");
    }
  } else {
    for (const auto& [name, value] : UnsubmittedEntries(outcome)) fields.Add(shellName(name), value);
  }

  // The values no shell variable can hold whole are named in an entry of
  // their own (numbered like any other, should the page have sent one).
  std::string truncated;
  for (const auto& [name, value] : fields.Store()) {
    if (value.find('\0') == std::string_view::npos) continue;
    if (!truncated.empty()) truncated += ' ';
    truncated += name;
  }
  if (!truncated.empty()) fields.Add(shellName(TruncatedEntry), truncated);

  std::string out;
  for (const auto& [name, value] : fields.Store()) {
    out += name;
    out += '=';
    AppendShellQuoted(ShellValue(value), out);
    out += '\n';
  }
  return out;
}

}  // namespace formsnare
