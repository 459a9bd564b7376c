// The shell result: names made identifiers, values decoded and quoted, and
// what real shells make of it.
#include "output/shell_result.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture/outcome.h"

namespace formsnare {

namespace {

// Two tables pin the exact text that ShellName and RenderShell give, with Submitted building most
// of the outcomes from a form body. The last test goes further: it renders the values of
// HostileValues, lets EvaluatedBy run the text through a real shell, and compares what the
// variables then hold with what was sent.
struct NameCase {
  std::string sent;
  std::string expected;
};

class ShellNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(ShellNameTest, IsAnIdentifierThatLeavesTheShellsOwnAlone) {
  EXPECT_EQ(ShellName(GetParam().sent), GetParam().expected);
}

// One character outside letters, digits and underscore gives one underscore, however many bytes it
// has: the two non-ASCII letters in the fourth case take four bytes and give two. A leading digit
// or a name the shell uses itself gets an underscore in front, which is why a lone "\xFF" becomes
// "_" and then "__". Case counts: "PATH" changes, "Path" does not. The literal is split before "e"
// because "e" would be read as another hex digit, and the name with a zero byte needs its length
// given.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShellNameTest,
    testing::Values(NameCase{"name", "name"}, NameCase{"first-name", "first_name"}, NameCase{"a b.c[]", "a_b_c__"},
                    NameCase{"gr\xC3\xB6\xC3\x9F"
                             "e",
                             "gr__e"},
                    NameCase{"2nd", "_2nd"}, NameCase{"PATH", "_PATH"}, NameCase{"IFS", "_IFS"},
                    NameCase{"LD_PRELOAD", "_LD_PRELOAD"}, NameCase{"UID", "_UID"}, NameCase{"Path", "Path"},
                    NameCase{"_ACTION_", "_ACTION_"}, NameCase{"A1", "A1"}, NameCase{"EMAIL", "EMAIL"},
                    NameCase{"BASH_ENV", "_BASH_ENV"}, NameCase{"LC_ALL", "_LC_ALL"},
                    NameCase{std::string("a\0b", 3), "a_b"}, NameCase{"\xFF", "__"}, NameCase{"$(x)", "__x_"},
                    NameCase{"RANDOM", "_RANDOM"}, NameCase{"SRANDOM", "_SRANDOM"}, NameCase{"PS0", "_PS0"},
                    NameCase{"EXECIGNORE", "_EXECIGNORE"}, NameCase{"_", "__"}, NameCase{"histchars", "_histchars"},
                    NameCase{"random", "random"}, NameCase{"PS5", "PS5"}, NameCase{"PS", "PS"}));

// The address has no query, so the entries come from the body alone; the encoding is the one its
// percent escapes are read in.
Outcome Submitted(std::string body, std::string encoding = "UTF-8") {
  return SubmissionOutcome("http://127.0.0.1/submit", std::move(body), Methods::BodyThenQuery, std::move(encoding));
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct ResultCase {
  const char* name;
  Outcome outcome;
  std::string prefix;
  std::string expected;
};

class ShellResultTest : public testing::TestWithParam<ResultCase> {};

TEST_P(ShellResultTest, IsOneQuotedAssignmentPerEntry) {
  EXPECT_EQ(RenderShell(GetParam().outcome, GetParam().prefix), GetParam().expected);
}

// A repeated name keeps its first value, then gets a count at 0 and each value from 1:
// "a-b=1&a_b=2" gives a_b='1', a_b0='2', a_b1='1', a_b2='2'. The numbered names move aside
// together when one would be a shell variable (PS gives _PS0 to _PS5), and again when the page
// already uses one (_PS1 taken gives _PS_0). The prefix is joined before the name is checked, so
// "R" with "ANDOM" becomes _RANDOM, while form_2nd needs no underscore.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShellResultTest,
    testing::Values(
        ResultCase{"pairs_in_order_decoded", Submitted("b=x+y&a=%C3%A9t%C3%A9&c="), "",
                   "b='x y'\na='\xC3\xA9t\xC3\xA9'\nc=''\n"},
        ResultCase{"quote_and_line_breaks", Submitted("t=it%27s%0D%0Aok%0Dlone&x=%27%27"), "",
                   "t='it'\\''s\nok\rlone'\nx=''\\'''\\'''\n"},
        ResultCase{"legacy_encoding", Submitted("a=%E9%80", "windows-1252"), "", "a='\xC3\xA9\xE2\x82\xAC'\n"},
        ResultCase{"entry_without_value_and_empty_name", Submitted("debug&=x&b=1+"), "", "debug=''\nb='1 '\n"},
        ResultCase{"repeated_and_colliding_names", Submitted("a-b=1&a_b=2&A_b=3"), "",
                   "a_b='1'\na_b0='2'\na_b1='1'\na_b2='2'\nA_b='3'\n"},
        ResultCase{"zero_cuts_the_value", Submitted("a=x%00y&b=1&_TRUNCATED_=page"), "",
                   "a='x'\nb='1'\n_TRUNCATED_='page'\n_TRUNCATED_0='2'\n_TRUNCATED_1='page'\n_TRUNCATED_2='a'\n"},
        ResultCase{"prefix_before_every_name", Submitted("PATH=%2Ftmp&2nd=x"), "form_",
                   "form_PATH='/tmp'\nform_2nd='x'\n"},
        ResultCase{"environment_names_kept_apart", Submitted("PATH=%2Ftmp&IFS=x"), "", "_PATH='/tmp'\n_IFS='x'\n"},
        ResultCase{"prefix_makes_a_shell_variable", Submitted("ANDOM=1&EADLINE_LINE=2"), "R",
                   "_RANDOM='1'\n_READLINE_LINE='2'\n"},
        ResultCase{"numbering_never_makes_a_shell_variable", Submitted("PS=a&PS=b&PS=c&PS=d&PS=e"), "",
                   "PS='a'\n_PS0='5'\n_PS1='a'\n_PS2='b'\n_PS3='c'\n_PS4='d'\n_PS5='e'\n"},
        ResultCase{"numbering_kept_apart_from_a_page_name", Submitted("_PS1=x&PS=a&PS=b&LC=c&LC0=d&LC=e"), "",
                   "_PS1='x'\nPS='a'\n_PS_0='2'\n_PS_1='a'\n_PS_2='b'\nLC='c'\nLC0='d'\n_LC_0='2'\n_LC_1='c'\n"
                   "_LC_2='e'\n"},
        ResultCase{"cancel_entry_alone", Submitted("x=1&_action_=Cancel&y=2"), "", "_action_='Cancel'\n"},
        ResultCase{"timeout", UnsubmittedOutcome(Outcome::Kind::TimedOut, "form.html"), "",
                   "_ACTION_='_WARNING_'\n_WARNING_='_TIMEOUT_'\n"
                   "_WARNING_DETAIL_='No form was submitted within the time allowed.'\n"},
        ResultCase{"load_failed", UnsubmittedOutcome(Outcome::Kind::LoadFailed, "it's\xFF.html"), "fs_",
                   "fs__ACTION_='_ERROR_'\nfs__ERROR_='_URL_NOT_FOUND_'\nfs__ERROR_DETAIL_='it'\\''s%FF.html'\n"}),
    [](const testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

// The values a hostile page may send, each as the shell must give it back.
const std::vector<std::pair<std::string, std::string>> HostileValues = {
    {"%27%3B+touch+%2Ftmp%2Fformsnare-pwned%3B+%27", "'; touch /tmp/formsnare-pwned; '"},
    {"%24%28touch+%2Ftmp%2Fformsnare-pwned%29", "$(touch /tmp/formsnare-pwned)"},
    {"%60touch+%2Ftmp%2Fformsnare-pwned%60", "`touch /tmp/formsnare-pwned`"},
    {"line+one%0D%0Aline+two%0D%0A%0D%0A", "line one\nline two\n\n"},
    {"back%5C%5Cslash+%5Cn+%5C%27+%22double%22", "back\\\\slash \\n \\' \"double\""},
    {"%24HOME+%24%7BPATH%7D+%21%21+*+%3F+%7E", "$HOME ${PATH} !! * ? ~"},
    {"tab%09and%0Bvt%1B%5B31m", "tab\tand\vvt\x1B[31m"},
    {"%C3%A9%E2%82%AC%F0%9F%98%80%C2%A0", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xC2\xA0"},
    {"%27%27%27", "'''"},
    {"", ""},
};

// What `shell` prints for each variable after evaluating the result.
std::vector<std::string> EvaluatedBy(const std::string& shell, const std::string& result, size_t count) {
  const std::string script = testing::TempDir() + "formsnare-shell-result";
  // The unnamed stream is destroyed at the end of this statement, which writes out and closes the
  // file before the shell reads it.
  std::ofstream(script, std::ios::binary) << result;
  // The script is in single quotes, so the outer shell leaves $1 for the inner one, where "sh" is
  // $0 and the file is $1. The command substitution strips only line breaks after the last closing
  // quote; those inside a value stay.
  std::string command = shell + " -c 'eval \"$(cat \"$1\")\"";
  // Byte 1 ends each value, since the values themselves hold line breaks, tabs and quotes but
  // never that byte.
  for (size_t i = 0; i < count; ++i) command += "; printf \"%s\\001\" \"$v" + std::to_string(i) + "\"";
  command += "' sh " + script;
  std::vector<std::string> values;
  FILE* pipe = popen(command.c_str(), "r");
  // An empty list differs from the expected values, so a shell that can't be started fails the
  // test.
  if (!pipe) return values;
  std::string all;
  char buffer[4096];
  size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) all.append(buffer, got);
  // Waits for the shell to finish, so the file is still there while it is being read.
  pclose(pipe);
  std::remove(script.c_str());
  size_t start = 0;
  // Each end mark closes one value, so "ab", mark, mark gives "ab" and an empty string; an empty
  // value is thus told from a missing one.
  for (size_t end = all.find('\x01'); end != std::string::npos; end = all.find('\x01', start)) {
    values.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return values;
}

TEST(ShellResult, HostileValuesComeBackExactlyInShAndBashAndRunNothing) {
  std::string body;
  std::vector<std::string> expected;
  for (size_t i = 0; i < HostileValues.size(); ++i) {
    // Names run v0, v1 and so on, the same ones EvaluatedBy prints, so position in the table links
    // what is sent to what is expected.
    body += (i ? "&v" : "v") + std::to_string(i) + "=" + HostileValues[i].first;
    expected.push_back(HostileValues[i].second);
  }
  // A file left by an earlier run would look like a command that ran now.
  std::remove("/tmp/formsnare-pwned");
  const std::string result = RenderShell(Submitted(body));
  for (const char* shell : {"/bin/sh", "/bin/bash"}) {
    SCOPED_TRACE(shell);
    EXPECT_EQ(EvaluatedBy(shell, result, expected.size()), expected);
  }
  // Opening succeeds only if the file exists, and the touch commands in the first values would
  // have created it.
  std::ifstream pwned("/tmp/formsnare-pwned");
  EXPECT_FALSE(pwned.good()) << "evaluating the result ran a command";
}

}  // namespace

}  // namespace formsnare
