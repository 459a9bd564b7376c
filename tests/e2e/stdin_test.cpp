// `formsnare -`: the page comes on standard input, written by the caller's
// script, and is shown as if it lay in the current directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "e2e/fixture.h"
#include "e2e/harness.h"

namespace {

using namespace std::chrono_literals;

// Runs the program with "-" as its page and compares what it prints, byte for byte in nearly every
// test. A page here submits its own form once loaded, so that no user is needed: either with this
// script, which must follow a page whose first form is the one to send, or with a script of its
// own. RunPage turns a page and a folder into the options of a run; a test that needs other
// options, or no input, fills in RunOptions itself. The folder is the caller's current directory,
// and the shells that evaluate a result run in it too. BadStandardInput stands apart: it starts
// the program without the fixture.
const std::string SubmitOnLoad =
    "<script>addEventListener('load', () => document.forms[0].requestSubmit());</script>\n";

// The fixture for runs that should show a page; server_ and Run come to its tests from EndToEnd.
class PageOnStandardInput : public EndToEnd {
 protected:
  // One run with the page as its input and the folder as its current directory. The folder is only
  // referred to, so the caller's Folder has to outlive the call, and a test can read files there
  // afterwards. The exit code is the one the run is expected to end with, and whileRunning is
  // given a process id to act on while the page is up.
  static RunResult RunPage(const std::string& page, std::vector<std::string> parameters, const Folder& folder,
                           int exitCode = 0, std::function<void(pid_t)> whileRunning = nullptr) {
    RunOptions options;
    options.input = page;
    options.workingDirectory = folder.Path();
    options.expectedExitCode = exitCode;
    return Run(parameters, std::move(whileRunning), options);
  }
};

TEST_F(PageOnStandardInput, HeredocPageIsCaptured) {
  Folder folder;
  std::string page =
      "<!doctype html><meta charset=\"utf-8\"><title>inline</title>\n"
      "<form method=\"post\" action=\"done?step=2\"><select name=\"pick\">"
      "<option>alpha</option><option selected>caf\xC3\xA9 & more</option></select></form>\n" +
      SubmitOnLoad;
  // The chosen option has no value attribute, so its text is sent: é as its two UTF-8 bytes, each
  // space as "+" and the "&" as %26, which keeps it from ending the field. The step=2 of the
  // action's query follows the fields of the body.
  EXPECT_EQ(RunPage(page, DefaultGeometry("-", {"4"}), folder).output,
            "pick=caf%C3%A9+%26+more\nstep=2\n" + Identification);
}

TEST_F(PageOnStandardInput, RelativeResourcesResolveBesideTheCaller) {
  Folder folder;
  folder.Write("style.css", "input { width: 123px; }\n");
  // form.css and form.js are the two inputs, reached by their names. The width can only be 123px
  // if the style sheet was loaded, and "ran" only appears if this script was, so one result shows
  // both. The load event comes after the style sheet, so the computed width is final by then.
  folder.Write("fill.js",
               "addEventListener('load', () => {\n"
               "  const form = document.forms[0];\n"
               "  form.css.value = getComputedStyle(form.css).width;\n"
               "  form.js.value = 'ran';\n"
               "  form.requestSubmit();\n"
               "});\n");
  std::string page =
      "<!doctype html><meta charset=\"utf-8\"><link rel=\"stylesheet\" href=\"style.css\">\n"
      "<form method=\"post\" action=\"next.html\"><input name=\"css\"><input name=\"js\"></form>\n"
      "<script src=\"fill.js\"></script>\n";
  EXPECT_EQ(RunPage(page, DefaultGeometry("-", {"4"}), folder).output, "css=123px\njs=ran\n" + Identification);
}

TEST_F(PageOnStandardInput, PageInWindows1252ByItsMetaCharset) {
  Folder folder;
  std::string page =
      "<!doctype html><meta charset=\"windows-1252\">\n"
      "<form method=\"post\" action=\"done\"><input name=\"w\" value=\"caf\xE9 \x80\"></form>\n" +
      SubmitOnLoad;
  // The plain result keeps the bytes of the page's own encoding: é is the single byte E9 in
  // windows-1252 and the euro sign is 80, so they come back as %E9 and %80, not as UTF-8
  // sequences.
  EXPECT_EQ(RunPage(page, DefaultGeometry("-", {"4"}), folder).output, "w=caf%E9+%80\n" + Identification);
  // The same submission as JSON is decoded to UTF-8: E9 becomes C3 A9 and 80 becomes E2 82 AC. The
  // url is the form's action resolved beside the caller, so it names the folder of the run.
  EXPECT_EQ(RunPage(page, {"-", "--json"}, folder).output,
            "{\n  \"status\": \"submitted\",\n  \"url\": \"file://" + folder.Path() +
                "/done\",\n"
                "  \"fields\": [\n    {\"name\": \"w\", \"value\": \"caf\xC3\xA9 \xE2\x82\xAC\"}\n  ],\n"
                "  \"program\": \"Formsnare\"\n}\n");
}

// --shell: what the user typed comes back to the script through eval,
// exactly, however hostile; a legacy encoding is read by the engine's decoder.
TEST_F(PageOnStandardInput, ShellResultEvaluatesToTheSubmittedValues) {
  Folder folder;
  // The text the textarea must hold: a quote, two forms of command substitution, a line end, then
  // a backslash and an n as two characters, and a last line end. It has to stay equal to what the
  // page's script assigns, since the evaluated value is compared with it.
  const std::string notes = "it's $(touch pwned) `touch pwned`\n\\n; \"x\"\n";
  // The script's text is unescaped twice, by C++ and by JavaScript: "\\n" here ends as a line end,
  // "\\\\n" as a backslash and an n. The byte 81 has no printable character in windows-1252;
  // browsers decode it to U+0081, which is C2 81 in UTF-8.
  std::string page =
      "<!doctype html><meta charset=\"windows-1252\">\n"
      "<form method=\"post\" action=\"done\"><input name=\"w\" value=\"caf\xE9 \x80\x81\"><textarea name=\"notes\">"
      "</textarea><input name=\"PATH\" value=\"/tmp\"><input name=\"first-name\" value=\"'\"></form>\n"
      "<script>addEventListener('load', () => {\n"
      "  document.forms[0].notes.value = \"it's $(touch pwned) `touch pwned`\\n\\\\n; \\\"x\\\"\\n\";\n"
      "  document.forms[0].requestSubmit();\n"
      "});</script>\n";
  const std::string result = RunPage(page, {"-", "--shell"}, folder).output;
  // Inside single quotes a shell expands nothing, so only the quote itself needs care: it closes
  // the string, stands escaped, and opens the string again. A value of one quote is thus an empty
  // string, \' and another empty string. PATH gets a "_" before it so that the script's own PATH
  // survives, and the "-" of first-name, not allowed in a variable's name, becomes "_".
  EXPECT_EQ(result,
            "w='caf\xC3\xA9 \xE2\x82\xAC\xC2\x81'\nnotes='it'\\''s $(touch pwned) `touch pwned`\n\\n; \"x\"\n'\n"
            "_PATH='/tmp'\nfirst_name=''\\'''\n");
  folder.Write("result", result);
  for (const char* shell : {"sh", "bash"}) {
    // Two shells are at work: the one of std::system changes to the folder and redirects, and the
    // named one evaluates. The command substitution drops only line ends after the last quote, so
    // the one that ends notes, which lies inside its quotes, is kept. The variables are printed in
    // double quotes, as unquoted ones would be split into words.
    const std::string command = "cd '" + folder.Path() + "' && " + shell +
                                " -c 'eval \"$(cat result)\"; printf \"%s|%s|%s|%s\" \"$w\" \"$notes\" \"$_PATH\" "
                                "\"$first_name\"' > evaluated";
    // A shell that failed leaves nothing worth comparing, or the file of the shell before it, so
    // the test stops here.
    ASSERT_EQ(std::system(command.c_str()), 0) << shell;
    std::ifstream evaluated(folder.Path() + "/evaluated", std::ios::binary);
    const std::string values((std::istreambuf_iterator<char>(evaluated)), std::istreambuf_iterator<char>());
    EXPECT_EQ(values, "caf\xC3\xA9 \xE2\x82\xAC\xC2\x81|" + notes + "|/tmp|'") << shell;
  }
  // The shells ran inside the folder, so a substitution that had been carried out would have left
  // its file here.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/pwned"));
}

// Every variable the shells themselves set, read or keep, as dash(1),
// bash(1) ("Shell Variables") and POSIX list them, with a few that only
// begin as theirs.
const std::vector<std::string> ShellsOwnNames = {"_",
                                                 "BASH",
                                                 "BASHOPTS",
                                                 "BASHPID",
                                                 "BASH_ALIASES",
                                                 "BASH_ARGC",
                                                 "BASH_ARGV",
                                                 "BASH_ARGV0",
                                                 "BASH_CMDS",
                                                 "BASH_COMMAND",
                                                 "BASH_COMPAT",
                                                 "BASH_ENV",
                                                 "BASH_EXECUTION_STRING",
                                                 "BASH_LINENO",
                                                 "BASH_LOADABLES_PATH",
                                                 "BASH_REMATCH",
                                                 "BASH_SOURCE",
                                                 "BASH_SUBSHELL",
                                                 "BASH_VERSINFO",
                                                 "BASH_VERSION",
                                                 "BASH_XTRACEFD",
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
                                                 "LC_ALL",
                                                 "LC_COLLATE",
                                                 "LC_CTYPE",
                                                 "LC_MESSAGES",
                                                 "LC_NUMERIC",
                                                 "LC_TIME",
                                                 "LD_PRELOAD",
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

// A page that sends every one of the shells' own names, each with a value
// that runs a command wherever a shell evaluates it, and a name sent four
// times that numbering would make PS1 to PS4 of (numbered under _PS_, as
// the page sends _PS0 to _PS4 too): evaluated in dash, in bash
// (also with -eu, and interactive with a trace, where PS0 and PS4 are
// expanded), nothing runs, the script's commands still run as before, and
// every value arrives under its own variable.
TEST_F(PageOnStandardInput, ShellsOwnVariablesAreNeverAssigned) {
  Folder folder;
  // The first substitution runs where a shell expands the text, as it does with PS4. The one in
  // the subscript runs where bash evaluates the text as arithmetic, and the "*" is a pattern if
  // the text is used as one. Either command would leave a file named "ran".
  const std::string value = "$(touch ran)x[$(touch ran)]*";
  std::string page = "<!doctype html><meta charset=\"utf-8\"><form method=\"post\" action=\"done\">\n";
  // The shell's printf repeats its format for each argument, so each value ends with the byte 1,
  // which no value contains. The arguments and the expected text grow together in the loop below
  // and must keep the same order.
  std::string printed = "printf '%s\\001' \"$plain\" \"$PS\" \"$_PS_0\" \"$_PS_1\" \"$_PS_4\"";
  // PS is sent four times, so it is numbered: PS holds the first value, _PS_0 the count 4, _PS_1
  // the first value again and _PS_4 the last. The "|" only stands in for the byte 1 until the
  // replacement below, so no value here may contain one.
  std::string expected = "plain|first|4|first|" + value + "|";
  // Each name is expected under itself with a "_" before it: IFS as _IFS, and "_" as "__".
  for (const std::string& name : ShellsOwnNames) {
    page += "<input type=\"hidden\" name=\"" + name + "\" value=\"" + value + "\">\n";
    printed += " \"$_" + name + "\"";
    expected += value + "|";
  }
  page +=
      "<input type=\"hidden\" name=\"plain\" value=\"plain\">\n"
      "<input type=\"hidden\" name=\"PS\" value=\"first\"><input type=\"hidden\" name=\"PS\" value=\"second\">\n"
      "<input type=\"hidden\" name=\"PS\" value=\"third\"><input type=\"hidden\" name=\"PS\" value=\"" +
      value +
      "\">\n"
      "</form>\n" +
      SubmitOnLoad;
  std::replace(expected.begin(), expected.end(), '|', '\x01');
  folder.Write("result", RunPage(page, {"-", "--shell"}, folder).output);
  // After the evaluation: a trace (PS4), a command looked up on PATH
  // (EXECIGNORE, PATH), a glob (GLOBIGNORE), the values.
  folder.Write("script", "eval \"$(cat result)\"\nset -x\nls result >/dev/null\nfor f in resul*; do :; done\n" +
                             printed + " > evaluated\n");
  // With -u bash ends at a variable that was never set, and with -e at a command that fails. The
  // interactive bash reads the script from its standard input, so it shows its prompts and expands
  // them on the way; its own startup files are kept out by the two options.
  for (const std::string shell :
       {"dash script", "bash script", "bash -eu script", "bash --norc --noprofile -i < script"}) {
    SCOPED_TRACE(shell);
    // Without this, a shell that wrote nothing would be judged by the values of the shell before
    // it.
    std::filesystem::remove(folder.Path() + "/evaluated");
    // BASH_ENV names a file that bash reads before a script, so one from the tester's environment
    // is taken away. Standard error holds the trace and the prompts, which are not compared.
    const std::string command = "cd '" + folder.Path() + "' && env -u BASH_ENV " + shell + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream evaluated(folder.Path() + "/evaluated", std::ios::binary);
    const std::string values((std::istreambuf_iterator<char>(evaluated)), std::istreambuf_iterator<char>());
    EXPECT_EQ(values, expected);
    // The file is not removed between shells: once one of them has made it, the check fails for
    // those after it too, and the first failure names the shell to look at.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/ran"));
  }
}

// The engine speaks the language the program's own messages are in: with
// German asked for by LANGUAGE in a C locale, as by LC_ALL, its own check
// messages are German and it writes a date as German does; in a plain C
// locale neither.
TEST_F(PageOnStandardInput, EngineFollowsTheUsersLanguages) {
  // The page reports through its one field what the engine does: the message of an empty required
  // input, the language it gives to scripts, and a date in local form. JavaScript counts months
  // from 0, so 11 is December.
  const std::string page =
      "<!doctype html><meta charset=\"utf-8\"><form method=\"post\" action=\"done\"><input name=\"m\"></form>\n"
      "<script>addEventListener('load', () => { const input = document.createElement('input');\n"
      "input.required = true; document.forms[0].m.value = [input.validationMessage, navigator.language,\n"
      "new Date(2026, 11, 18).toLocaleDateString()].join('|'); document.forms[0].requestSubmit(); });</script>\n";
  const std::string german = "Bitte geben Sie Informationen in dieses Feld ein|";
  // The same date is 18.12.2026 for both German cases and 12/18/2026 for the C locale. The
  // language differs between the German ones: "de" as LANGUAGE has it, "de-DE" from the locale
  // with its country.
  for (const auto& [environment, output] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"LC_ALL=", "LANG=C.UTF-8", "LANGUAGE=de"}, german + "de|18.12.2026"},
           {{"LC_ALL=de_DE.UTF-8", "LANGUAGE="}, german + "de-DE|18.12.2026"},
           {{"LC_ALL=", "LANG=C.UTF-8", "LANGUAGE="}, "Fill out this field|C|12/18/2026"}}) {
    SCOPED_TRACE(environment.back());
    Folder folder;
    RunOptions options;
    options.input = page;
    options.workingDirectory = folder.Path();
    options.environment = environment;
    EXPECT_EQ(Run({"-", "--shell"}, nullptr, options).output, "m='" + output + "'\n");
  }
}

// The encoding is the one a browser's prescan finds: not a <meta> inside a
// comment, nor "charset=" in another meta's content.
TEST_F(PageOnStandardInput, CommentedMetaDoesNotCount) {
  Folder folder;
  // Both mentions of koi8-r come before the real declaration, so a search that took the first
  // "charset=" it met would choose the wrong encoding. The byte E9 is é only in the declared one.
  std::string page =
      "<!doctype html><!-- <meta charset=\"koi8-r\"> -->\n"
      "<meta name=\"description\" content=\"charset=koi8-r\"><meta charset=\"windows-1252\">\n"
      "<form method=\"post\" action=\"done\"><input name=\"w\" value=\"caf\xE9\"></form>\n" +
      SubmitOnLoad;
  // Read in the wrong encoding, the byte would come back as the same byte,
  // but the JSON result would decode it as a Cyrillic letter.
  const std::string json = RunPage(page, {"-", "--json"}, folder).output;
  // Only the entry of the field is looked for, so the test does not depend on the rest of the
  // JSON; the whole of it is printed on failure.
  EXPECT_NE(json.find("{\"name\": \"w\", \"value\": \"caf\xC3\xA9\"}"), std::string::npos) << json;
}

TEST_F(PageOnStandardInput, LargePageIsShown) {
  Folder folder;
  // A comment of 24 MiB (24 << 20 is 25,165,824 characters) comes before the form and its script,
  // so a result can only appear if the page was read to its end.
  std::string page = "<!doctype html><meta charset=\"utf-8\"><!--" + std::string(24 << 20, 'x') +
                     "-->\n"
                     "<form method=\"post\" action=\"done\"><input name=\"big\" value=\"yes\"></form>\n" +
                     SubmitOnLoad;
  RunOptions options;
  EXPECT_EQ(RunPage(page, DefaultGeometry("-", {"4"}), folder).output, "big=yes\n" + Identification);
}

TEST_F(PageOnStandardInput, LostPageIsNamedAsTheCallerNamedIt) {
  Folder folder;
  // This page never submits: it asks the test's server for /ready and stays open, so that its
  // process can be ended while it is shown.
  std::string page =
      "<!doctype html><meta charset=\"utf-8\"><form><input name=\"a\"></form>\n"
      "<script>addEventListener('load', () => fetch('" +
      server_->Url("/ready") + "'));</script>\n";
  // Taken before the run starts: read later, the count could already include this page's request,
  // and the wait below would have no change to see.
  int ready = ReadyPages();
  RunResult result = RunPage(page, DefaultGeometry("-", {"4"}), folder, 0, [ready](pid_t pid) {
    ASSERT_TRUE(WaitForReadyPage(ready));
    auto pages = RunProcessesNamed(pid, "WebKitWebProcess");
    // Exactly one, as the first is the one killed. An ASSERT in this function leaves only the
    // function, not the test, so the run and the comparison below still follow.
    ASSERT_EQ(pages.size(), 1u);
    // SIGKILL cannot be caught, so the page's process ends with no chance to clean up, as in a
    // crash.
    kill(pages[0], SIGKILL);
  });
  // The result names the page by the argument the caller gave, "-". The run is still expected to
  // end with 0, as the loss is told in the result.
  EXPECT_EQ(result.output, ErrorResult("-"));
}

TEST_F(PageOnStandardInput, FileNamedDashOpensWithDotSlash) {
  Folder folder;
  // The file is named as the argument that means standard input, so its value "file" in the result
  // tells which of the two was read.
  folder.Write("-",
               "<!doctype html><meta charset=\"utf-8\"><form method=\"post\" action=\"done\">"
               "<input name=\"from\" value=\"file\"></form>\n" +
                   SubmitOnLoad);
  RunOptions options;
  options.workingDirectory = folder.Path();
  EXPECT_EQ(Run(DefaultGeometry("./-", {"4"}), nullptr, options).output, "from=file\n" + Identification);
}

// Ways in which standard input gives no page: it ends at once, it is a terminal, or its descriptor
// is not open.
enum class Input { Empty, Terminal, Closed };

// The name becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores. The message is the exact line expected on standard error.
struct BadInputCase {
  const char* name;
  Input input;
  std::string message;
};

// Not an EndToEnd test: these runs should end before they need a window, so they go to
// RunFormsnare directly.
class BadStandardInput : public testing::TestWithParam<BadInputCase> {};

// No page: a clear line on standard error, exit 2, and no window (no
// display is given).
TEST_P(BadStandardInput, EndsAtOnceWithExitCodeTwo) {
  RunOptions options;
  switch (GetParam().input) {
    case Input::Empty:
      options.input = "";
      break;
    case Input::Terminal:
      options.inputIsTerminal = true;
      break;
    case Input::Closed:
      options.inputClosed = true;
      break;
  }
  // The process id keeps test processes that run at the same time from sharing a file. Cases in
  // one process use the same name, which is why it is removed at the end.
  options.standardErrorFile = std::filesystem::temp_directory_path() / ("formsnare-stdin-" + std::to_string(getpid()));
  RunResult result = RunFormsnare({"-", "--json"}, options);
  EXPECT_EQ(result.exitCode, 2);
  // Even with --json nothing is printed: a script that reads the result gets no text at all, and
  // has the exit code to go by.
  EXPECT_EQ(result.output, "");
  std::ifstream error(options.standardErrorFile);
  std::string line;
  // Only the first line is compared. If the file could not be opened, the line stays empty and the
  // comparison fails.
  std::getline(error, line);
  EXPECT_EQ(line, GetParam().message);
  std::filesystem::remove(options.standardErrorFile);
}

// "Bad file descriptor" is the C library's own text for EBADF, the error that reading a closed
// descriptor gives, so that case also shows that the system's reason is passed on.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadStandardInput,
    testing::Values(BadInputCase{"empty", Input::Empty, "formsnare: standard input is empty: no page to show"},
                    BadInputCase{"terminal", Input::Terminal,
                                 "formsnare: the page is read from standard input, which is a terminal: "
                                 "give it with a pipe or a heredoc"},
                    BadInputCase{"closed", Input::Closed,
                                 "formsnare: Cannot read standard input: Bad file descriptor"}),
    [](const testing::TestParamInfo<BadInputCase>& info) { return std::string(info.param.name); });

}  // namespace
