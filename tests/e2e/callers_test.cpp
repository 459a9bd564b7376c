// What script authors call: the formats' escaping for the caller's
// language, the options, the JSON result, and the examples.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "common/nrstr.h"
#include "common/xml_check.h"
#include "e2e/fixture.h"
#include "e2e/harness.h"

namespace {

using namespace std::chrono_literals;

// One row per result format. The name becomes the test's suffix and mode is passed as parameter 6,
// while a filled expected is compared with the whole output byte for byte.
struct EscapeCase {
  const char* name;
  std::string mode;
  std::string expected;  // empty: format 3, checked with xmllint and for content
};

// The parameter comes in through WithParamInterface because EndToEnd is already a test fixture.
// TestWithParam would bring in testing::Test a second time and make its members ambiguous.
class CallersLanguage : public EndToEnd, public testing::WithParamInterface<EscapeCase> {};

// A followed link's query reaches the result raw: nothing in it may be read
// by the caller's language as its own.
TEST_P(CallersLanguage, ReadsEveryValueAsData) {
  RunResult result = Run(DefaultGeometry(server_->Url("/raw-query.html"), {GetParam().mode}));
  if (GetParam().expected.empty()) {
    EXPECT_TRUE(IsWellFormedXml(result.output)) << result.output;
    EXPECT_NE(result.output.find("<value> x/*y*/z </value>"), std::string::npos) << result.output;
  } else {
    EXPECT_EQ(result.output, GetParam().expected);
  }
  // The followed link must end in the result alone. If the server had seen this request, the
  // program would have let the navigation go out as well as reporting it.
  EXPECT_FALSE(server_->Received("/go?v=a|b^c&w=x/*y*/z&d=%&e=!(q)"));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, CallersLanguage,
    testing::Values(EscapeCase{"batch", "1",
                               "SET v=a%7Cb%5Ec\nSET w=x/*y*/z\nSET d=%\nSET e=!(q)\nSET _PROGRAM_=Formsnare\n"
                               "SET _AUTHOR_=Vandrel\nSET _WEBSITE_=formsnare.example\n"},
                    EscapeCase{"sas", "2",
                               "%let v = %nrstr(a|b^c);\n%let w = %nrstr(x/%2Ay*/z);\n%let d = %nrstr(%%);\n"
                               "%let e = %nrstr(!%(q%));\n%let _PROGRAM_ = %nrstr(Formsnare);\n"
                               "%let _AUTHOR_ = %nrstr(Vandrel);\n%let _WEBSITE_ = %nrstr(formsnare.example);\n"},
                    EscapeCase{"xml", "3", ""},
                    EscapeCase{"plain", "4", "v=a|b^c\nw=x/*y*/z\nd=%\ne=!(q)\n" + Identification}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

// A start argument in any bytes: the error result's detail is URL-encoded,
// so that the XML table stays well-formed.
TEST_F(EndToEnd, ErrorDetailOfAnyArgumentKeepsTheXmlWellFormed) {
  // The literals are split because a \x escape takes in every hex digit that follows: unsplit,
  // "\xB3d" and "\x01b" would each be read as one escape. The first argument holds letters outside
  // ASCII in UTF-8, the second a control character that XML 1.0 cannot contain.
  for (std::string argument : {std::string("\xC5\x81\xC3\xB3"
                                           "d\xC5\xBA.html"),
                               std::string("a\x01"
                                           "b.html")}) {
    std::string output = Run(DefaultGeometry(argument, {"3"})).output;
    EXPECT_TRUE(IsWellFormedXml(output)) << output;
    // Well-formedness alone would not show the encoding, since raw UTF-8 letters are legal in XML.
    // So the bytes themselves are looked for: 0xC5 begins two letters of the first argument, and
    // 0x01 is in the second. The length 3 is given so that the set is taken as exactly these three
    // bytes.
    EXPECT_EQ(output.find_first_of(std::string("\x01\x80\xC5", 3)), std::string::npos) << output;
  }
}

// One run with --json and what its document must say. The status and fields are searched for as
// printed text, so fields has to repeat the printer's indentation, line breaks and escapes
// exactly.
struct JsonCase {
  const char* name;
  std::string page;  // empty: a closed port
  std::vector<std::string> options;
  std::string status;
  std::string fields;  // the "fields" array as printed
  // Only a row whose result depends on the user closing the window sets this; all others leave it
  // out, and the run has to end by itself.
  bool userCloses = false;
};

class JsonResult : public EndToEnd, public testing::WithParamInterface<JsonCase> {};

TEST_P(JsonResult, IsOneValidDocument) {
  const JsonCase& test = GetParam();
  // A row without a page gets an address on a port where nothing listens, so the navigation fails
  // and the status "error" can be tested without the test server.
  std::string url =
      test.page.empty() ? "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/f" : server_->Url(test.page);
  std::vector<std::string> arguments = {url};
  arguments.insert(arguments.end(), test.options.begin(), test.options.end());
  // This is read before the program starts. Taken later, the count could already include this
  // run's page, and the wait below would then have the wrong starting point.
  int ready = ReadyPages();
  // The callback works while the program runs. An ASSERT that fails in it leaves only the
  // callback, so the checks after Run are still carried out on whatever the program printed.
  RunResult result = Run(arguments, [&](pid_t) {
    if (!test.userCloses) return;
    unsigned long window = WaitForWindow(display_->Name(), Title, 10s);
    ASSERT_NE(window, 0u);
    // The window can exist before its page has loaded. Waiting for the page first makes this a
    // close during a page on display, not one during startup.
    ASSERT_TRUE(WaitForReadyPage(ready));
    RequestWindowClose(display_->Name(), window);
  });
  // A parser has to accept the document as a whole, because the two searches below look at
  // fragments and would also match inside broken JSON.
  EXPECT_TRUE(IsValidJson(result.output)) << result.output;
  EXPECT_NE(result.output.find("\"status\": \"" + test.status + "\""), std::string::npos) << result.output;
  // The ",\n" at the end pins down the end of the array: for "[]" the text must be "fields": []
  // followed directly by a comma, so an array with entries in it cannot match. It also means that
  // another member has to follow "fields".
  EXPECT_NE(result.output.find("\"fields\": " + test.fields + ",\n"), std::string::npos) << result.output;
}

// Most rows submit a page in some encoding and expect the values back as UTF-8. A character that
// the page's encoding lacks is sent by the browser as a numeric reference and stays one: character
// 257 in a windows-1252 page arrives as &#257;, and é in Big5 as &#233;. The last rows cover the
// other ends of a run: a cancel keeps its fields and adds _ACTION_, while a closed window, a
// timeout and a failed navigation give an empty array.
INSTANTIATE_TEST_SUITE_P(
    Runs, JsonResult,
    testing::Values(JsonCase{"repeated_names_in_order",
                             "/post-query.html",
                             {"--json"},
                             "submitted",
                             "[\n    {\"name\": \"a\", \"value\": \"1\"},\n    {\"name\": \"b\", \"value\": \"2\"},\n"
                             "    {\"name\": \"a\", \"value\": \"3\"},\n    {\"name\": \"c\", \"value\": \"4\"}\n  ]"},
                    JsonCase{"windows_1252_page",
                             "/legacy-encoding.html",
                             {"--json"},
                             "submitted",
                             "[\n    {\"name\": \"w\", \"value\": \"caf\xC3\xA9 \xE2\x82\xAC &#257;\"}\n  ]"},
                    JsonCase{"textarea_lines_and_symbols",
                             "/textarea.html",
                             {"--json"},
                             "submitted",
                             "[\n    {\"name\": \"notes\", \"value\": \"line 1\\r\\nline 2\\r\\nline 3\"},\n"
                             "    {\"name\": \"symbols\", \"value\": \"a=b&c 50% 1+1 caf\xC3\xA9 \xE2\x82\xAC\"}\n  ]"},
                    // Empty names and every blank kept; the query decoded in the page's encoding.
                    JsonCase{
                        "every_entry_as_sent",
                        "/json-entries.html",
                        {"--json"},
                        "submitted",
                        "[\n    {\"name\": \"two\", \"value\": \"a  \"},\n"
                        "    {\"name\": \"one\", \"value\": \" \"},\n    {\"name\": \"z\", \"value\": \"\xC3\xA9\"},\n"
                        "    {\"name\": \"\", \"value\": \"empty name\"},\n"
                        "    {\"name\": \"city\", \"value\": \"M\xC3\xBCnchen\"}\n  ]"},
                    // Decoded as the web decodes what the engine sent, in the encoding it sent in.
                    JsonCase{"iso_2022_jp",
                             "/sent-iso-2022-jp.html",
                             {"--json"},
                             "submitted",
                             "[\n    {\"name\": \"n\", \"value\": \"日本\"},\n    {\"name\": \"yen\", \"value\": \"¥‾ "
                             "a\"},\n    {\"name\": \"ascii\", \"value\": \"x+y&z\"}\n  ]"},
                    JsonCase{"gb18030_accept_charset",
                             "/sent-gb18030-accept-charset.html",
                             {"--json"},
                             "submitted",
                             "[\n    {\"name\": \"t\", \"value\": \"ก א 한 カ 😀 € 中\"}\n  ]"},
                    JsonCase{"big5_with_a_character_it_lacks",
                             "/sent-big5.html",
                             {"--json"},
                             "submitted",
                             "[\n    {\"name\": \"w\", \"value\": \"caf&#233; 中文\"}\n  ]"},
                    JsonCase{"shift_jis_backslash_and_tilde",
                             "/sent-shift-jis.html",
                             {"--json"},
                             "submitted",
                             "[\n    {\"name\": \"y\", \"value\": \"\\\\~\"},\n    {\"name\": \"k\", \"value\": "
                             "\"髙\"},\n    {\"name\": \"p\", \"value\": \"C:\\\\temp\\\\a~b\"}\n  ]"},
                    JsonCase{"euc_jp",
                             "/sent-euc-jp.html",
                             {"--json"},
                             "submitted",
                             "[\n    {\"name\": \"y\", \"value\": \"\\\\~ 髙 日本\"}\n  ]"},
                    JsonCase{"euc_kr",
                             "/sent-euc-kr.html",
                             {"--json"},
                             "submitted",
                             "[\n    {\"name\": \"k\", \"value\": \"ㅤㄸㅗㅁ 한국\"}\n  ]"},
                    JsonCase{"iso_8859_2",
                             "/sent-iso-8859-2.html",
                             {"--json"},
                             "submitted",
                             "[\n    {\"name\": \"l\", \"value\": \"\xC2\x8E łódź\"}\n  ]"},
                    JsonCase{"windows_1252_c1_bytes",
                             "/sent-windows-1252-high.html",
                             {"--json"},
                             "submitted",
                             "[\n    {\"name\": \"h\", \"value\": \"€‚ƒ„…ŸÿŽ\"},\n    {\"name\": \"c1\", \"value\": "
                             "\"\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D\"}\n  ]"},
                    JsonCase{"utf_16_page_sends_utf_8",
                             "/sent-utf-16.html",
                             {"--json"},
                             "submitted",
                             "[\n    {\"name\": \"u\", \"value\": \"ü € 日本\"}\n  ]"},
                    JsonCase{"accept_charset_naming_the_replacement_encoding",
                             "/sent-replacement-accept-charset.html",
                             {"--json"},
                             "submitted",
                             "[\n    {\"name\": \"r\", \"value\": \"é €\"}\n  ]"},
                    JsonCase{"cancelled",
                             "/cancel.html",
                             {"--json"},
                             "cancelled",
                             "[\n    {\"name\": \"name\", \"value\": \"Ada\"},\n"
                             "    {\"name\": \"_ACTION_\", \"value\": \"cancel\"}\n  ]"},
                    JsonCase{"closed", "/wait.html", {"--json"}, "closed", "[]", true},
                    JsonCase{"timed_out", "/wait.html", {"--timeout=0.5", "--json"}, "timeout", "[]"},
                    JsonCase{"failed", "", {"--json"}, "error", "[]"}),
    [](const testing::TestParamInfo<JsonCase>& info) { return std::string(info.param.name); });

TEST_F(EndToEnd, TimeoutGivesItsWarningResult) {
  // Options may stand between the positional parameters without using up a place: with --timeout
  // left out, the four "-" are still the geometry and "4" is still parameter 6, the format.
  RunResult result = Run({server_->Url("/wait.html"), "--timeout=0.5", "-", "-", "-", "-", "4"});
  EXPECT_EQ(result.output,
            "_ACTION_=_WARNING_\n_WARNING_=_TIMEOUT_\n"
            "_WARNING_DETAIL_=No form was submitted within the time allowed.\n" +
                Identification);
  // The warning has to be the whole outcome of the run, so the server must not have had a request
  // for this address either.
  EXPECT_FALSE(server_->Received("/never"));
}

TEST_F(EndToEnd, TitleOptionNamesTheWindow) {
  // Here the option comes before the URL. The window is searched for by the new title, so the
  // search is itself the test: under any other title it yields 0 after ten seconds and the
  // assertion fails. The lambda captures nothing and can still use display_ because that is a
  // static member.
  RunResult result = Run({"--title=Order 7", server_->Url("/wait.html"), "-", "-", "-", "-", "4"}, [](pid_t) {
    unsigned long window = WaitForWindow(display_->Name(), "Order 7", 10s);
    ASSERT_NE(window, 0u);
    RequestWindowClose(display_->Name(), window);
  });
  EXPECT_EQ(result.output, Warning + Identification);
}

// Reads the file to its end, blanks and line breaks included. A file that cannot be opened gives
// an empty string, the same as an empty one.
std::string FileText(const std::string& path) {
  std::ifstream file(path);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// One command line that has to be answered before any window opens, with its exit code and both
// output streams. The streams are kept apart because callers read results from standard output,
// where messages about wrong usage must not appear.
struct NoWindowCase {
  const char* name;
  std::vector<std::string> arguments;
  int exitCode;
  std::string output;     // standard output, every byte ("*": starts with the usage line)
  std::string errorLine;  // standard error, every byte
};

class WithoutAWindow : public testing::TestWithParam<NoWindowCase> {};

// No display is given: none of these may need one.
TEST_P(WithoutAWindow, AnswersAtOnce) {
  RunOptions options;
  // The process id in the name keeps test programs that run side by side from writing to one file.
  // The cases of one process share the name, which is why each removes the file at its end.
  options.standardErrorFile = std::filesystem::temp_directory_path() / ("formsnare-stderr-" + std::to_string(getpid()));
  RunResult result = RunFormsnare(GetParam().arguments, options);
  EXPECT_EQ(result.exitCode, GetParam().exitCode);
  // The help text is long and may grow, so only its beginning is fixed: rfind with position 0 can
  // match at the very start and nowhere else.
  if (GetParam().output == "*")
    EXPECT_EQ(result.output.rfind("Usage: formsnare [OPTION]... URL", 0), 0u) << result.output;
  else
    EXPECT_EQ(result.output, GetParam().output);
  EXPECT_EQ(FileText(options.standardErrorFile), GetParam().errorLine);
  std::filesystem::remove(options.standardErrorFile);
}

// The exit codes follow one scheme: 0 for information asked for, 2 for a command line that is
// refused, 1 when the command line is fine but no display can be opened. Refusals leave standard
// output empty, while the missing display is reported on both streams. The pattern "a)(b" shows
// why a pattern is checked by itself: put into a group to match whole values it becomes
// "(?:a)(b)", which is balanced and would be accepted, although "a)(b" alone is not an expression.
INSTANTIATE_TEST_SUITE_P(
    Cases, WithoutAWindow,
    testing::Values(
        NoWindowCase{"help", {"--help"}, 0, "*", ""}, NoWindowCase{"short_help", {"-h"}, 0, "*", ""},
        NoWindowCase{"version", {"--version"}, 0, "formsnare 1.0.0\n", ""},
        NoWindowCase{
            "option_twice", {"http://127.0.0.1/", "--json", "--json"}, 2, "", "formsnare: --json is given twice\n"},
        NoWindowCase{"bad_timeout",
                     {"--timeout=soon", "http://127.0.0.1/"},
                     2,
                     "",
                     "formsnare: --timeout needs a number of seconds greater than 0, not 'soon'\n"},
        NoWindowCase{"unknown_option",
                     {"--colour=red", "http://127.0.0.1/"},
                     2,
                     "",
                     "formsnare: unknown option --colour (see formsnare --help)\n"},
        // A value a built form's field could not hold, checked before any
        // window (exit 2, one line), as a choice that is not offered is.
        NoWindowCase{"date_value_as_written_elsewhere",
                     {"--field=d:date", "--value=18.12.2026"},
                     2,
                     "",
                     "formsnare: --value=18.12.2026 is not a date (YYYY-MM-DD) (field d)\n"},
        NoWindowCase{"value_above_max",
                     {"--field=n:integer", "--value=500", "--max=10"},
                     2,
                     "",
                     "formsnare: --value=500 is greater than --max=10 (field n)\n"},
        NoWindowCase{"line_break_in_a_one_line_field",
                     {"--field=a", "--value=one\ntwo"},
                     2,
                     "",
                     "formsnare: --value of the field a holds a line break, and the field has one line (a textarea "
                     "has several)\n"},
        // A pattern is compiled as the page compiles it (the engine's own
        // reading, with the "v" flag: "[(]" is valid elsewhere, not there),
        // and a value or fill must match it.
        NoWindowCase{"unclosed_pattern",
                     {"--field=a", "--pattern=[a-z"},
                     2,
                     "",
                     "formsnare: --pattern=[a-z cannot be read as the page reads it (field a): Invalid regular "
                     "expression: missing terminating ] for character class\n"},
        NoWindowCase{"pattern_the_page_reads_otherwise",
                     {"--field=a", "--pattern=[(]"},
                     2,
                     "",
                     "formsnare: --pattern=[(] cannot be read as the page reads it (field a): Invalid regular "
                     "expression: invalid class set character\n"},
        NoWindowCase{"pattern_whole_only_when_anchored",
                     {"--field=a", "--pattern=a)(b"},
                     2,
                     "",
                     "formsnare: --pattern=a)(b cannot be read as the page reads it (field a): Invalid regular "
                     "expression: unmatched parentheses\n"},
        NoWindowCase{"value_not_matching_pattern",
                     {"--field=login", "--pattern=[a-z]+", "--value=ZZZ"},
                     2,
                     "",
                     "formsnare: --value=ZZZ does not match --pattern=[a-z]+ (field login)\n"},
        NoWindowCase{"fill_not_matching_pattern",
                     {"--field=login", "--pattern=[a-z]+", "--fill=login=abc1"},
                     2,
                     "",
                     "formsnare: --fill=login=abc1 does not match --pattern=[a-z]+ (field login)\n"},
        // Matched whole: "abc" is not a value of "b".
        NoWindowCase{"value_matching_only_a_part",
                     {"--field=a", "--pattern=b", "--value=abc"},
                     2,
                     "",
                     "formsnare: --value=abc does not match --pattern=b (field a)\n"},
        NoWindowCase{"no_display",
                     {"http://127.0.0.1:1/"},
                     1,
                     "formsnare: cannot open the display\n",
                     "formsnare: cannot open the display\n"},
        // --json: standard output carries JSON whatever happened.
        NoWindowCase{"no_display_json",
                     {"--json", "http://127.0.0.1:1/"},
                     1,
                     "{\n  \"status\": \"error\",\n  \"url\": \"http://127.0.0.1:1/\",\n"
                     "  \"detail\": \"cannot open the display\",\n  \"fields\": [],\n"
                     "  \"program\": \"Formsnare\"\n}\n",
                     "formsnare: cannot open the display\n"},
        // "--" ends the options: what follows is the URL, even when it
        // looks like an option.
        NoWindowCase{"double_dash",
                     {"--json", "--", "--title=x"},
                     1,
                     "{\n  \"status\": \"error\",\n  \"url\": \"--title=x\",\n"
                     "  \"detail\": \"cannot open the display\",\n  \"fields\": [],\n"
                     "  \"program\": \"Formsnare\"\n}\n",
                     "formsnare: cannot open the display\n"}),
    [](const testing::TestParamInfo<NoWindowCase>& info) { return std::string(info.param.name); });

// Help, the version and the usage line to a reader that has closed its end
// already (formsnare --help | head -1): nothing on standard error, exit 0.
class InformationToAClosedPipe : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(InformationToAClosedPipe, IsSilent) {
  RunOptions options;
  // Writing to a pipe without a reader raises SIGPIPE or fails with EPIPE. Exit code 0 and an
  // empty error file together show that the program neither dies of the signal nor complains about
  // the failed write.
  options.output = OutputTo::PipeNobodyReads;
  options.standardErrorFile = std::filesystem::temp_directory_path() / ("formsnare-stderr-" + std::to_string(getpid()));
  EXPECT_EQ(RunFormsnare(GetParam(), options).exitCode, 0);
  EXPECT_EQ(FileText(options.standardErrorFile), "");
  std::filesystem::remove(options.standardErrorFile);
}

INSTANTIATE_TEST_SUITE_P(Cases, InformationToAClosedPipe,
                         testing::Values(std::vector<std::string>{"--help"}, std::vector<std::string>{"--version"},
                                         std::vector<std::string>{}),
                         [](const testing::TestParamInfo<std::vector<std::string>>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, and none may be empty. So "--help" loses its two dashes and
                           // becomes "help", and the run without arguments gets a name of its own.
                           return info.param.empty() ? std::string("usage_line") : info.param[0].substr(2);
                         });

// The program's own messages follow the user's language; results and the
// usage line never change.
TEST(Language, HelpAndErrorsInGerman) {
  Folder errors;
  RunOptions options;
  // LANGUAGE is emptied because gettext prefers it to LC_ALL; a value inherited from the tester's
  // own environment could otherwise choose another language.
  options.environment = {"LC_ALL=de_DE.UTF-8", "LANGUAGE="};
  RunResult help = RunFormsnare({"--help"}, options);
  EXPECT_EQ(help.output.rfind("Aufruf: formsnare [OPTION]... URL", 0), 0u) << help.output;
  EXPECT_NE(help.output.find("Escape oder Strg+W"), std::string::npos);
  // The error file is set only now, and it stays set for the later runs as options is reused. The
  // text must therefore be read before the next run writes to the same path.
  options.standardErrorFile = errors.Path() + "/stderr";
  EXPECT_EQ(RunFormsnare({"--colour"}, options).exitCode, 2);
  EXPECT_EQ(ReadWholeFile(options.standardErrorFile),
            "formsnare: unbekannte Option --colour (siehe formsnare --help)\n");
  // The usage line stays in English under the German locale and keeps its CR LF, since the
  // comparison covers every byte of the output.
  EXPECT_EQ(RunFormsnare({}, options).output,
            "Usage: Formsnare URL width height left top assignment-mode methods-mode\r\n");
}

// Names that the page keeps apart stay apart in SAS and cmd, every SAS name
// is valid, and long values are read whole or named as cut.
std::string Upper(std::string text) {
  // The cast is needed because toupper is undefined for negative values, which a plain char above
  // 0x7F can have.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

TEST_F(EndToEnd, CallerLanguageNamesKeepEveryValue) {
  // The piece is 17 characters long, so the value has 3333 * 17 + 5 = 56666. That is below the
  // 65534 that SAS keeps of one value but far above what a cmd line can hold, so the same field
  // must come through whole in SAS and be named as cut in batch.
  std::string medium;  // as the form sends it
  for (int i = 0; i < 3333; ++i) medium += "ab%27%28c%29d%22e";
  medium += "ab%27";
  const std::string url = server_->Url("/caller-names.html");

  RunResult sas = Run(DefaultGeometry(url, {"2"}));
  auto entries = ReadMacroStatements(sas.output);
  // This has to stop the test, because the loop below dereferences entries, which is empty when a
  // statement is malformed.
  ASSERT_TRUE(entries) << sas.output.substr(0, 2000);
  std::set<std::string> names;
  std::map<std::string, std::string> variables;
  for (const auto& [name, value] : *entries) {
    // SAS ignores case in names, so two names that differ only in case would overwrite each other;
    // insert reports such a pair. A value continued over several statements counts once, because
    // the reader joins them into one entry.
    EXPECT_TRUE(names.insert(Upper(name)).second) << name << " twice";
    EXPECT_LE(name.size(), 32u) << name;
    // SAS reserves macro names that begin with SYS for itself, so a field with such a name has to
    // come out under another one.
    EXPECT_NE(Upper(name).rfind("SYS", 0), 0u) << name;
    variables[name] = value;
  }
  std::multiset<std::string> values;
  for (const auto& [name, value] : variables) values.insert(value);
  // The page's fields carry the values 1 to 11. They are looked up without their names, so the
  // test asks only that no value is lost, however its name was changed.
  for (int value = 1; value <= 11; ++value) EXPECT_TRUE(values.count(std::to_string(value))) << value;
  EXPECT_EQ(variables["medium"], medium);  // over several statements
  // The long value is cut to exactly 65534 characters, and _TRUNCATED_ then lists "long" alone,
  // which also proves that medium was not cut.
  EXPECT_EQ(variables["long"], std::string(65534, 'x'));
  EXPECT_EQ(variables["_TRUNCATED_"], "long");

  RunResult batch = Run(DefaultGeometry(url, {"1"}));
  std::set<std::string> batchNames;
  // Splitting at the first "=" leaves "SET " in the name: "SET Name0=3" gives "SET Name0" and "3".
  // Every name has the same four characters in front, so they do not affect the search for
  // duplicates.
  for (const auto& [name, value] : ReadPlainLines(batch.output)) {
    ASSERT_EQ(name.rfind("SET ", 0), 0u) << name;
    EXPECT_TRUE(batchNames.insert(Upper(name)).second) << name << " twice";
  }
  // A repeated field comes out in numbered copies: the values 9, 10 and 11 become Name1 to Name3,
  // Name0 holds their count, 3, and the plain Name repeats the first value, 9.
  for (const char* line : {"SET Name=9\n", "SET Name0=3\n", "SET Name1=9\n", "SET Name2=10\n", "SET Name3=11\n",
                           "SET _TRUNCATED_=medium long\n"})
    EXPECT_NE(batch.output.find(line), std::string::npos) << line;
}

// The SAS example, read as far as a program can without SAS: the command
// its pipe runs, on the sample form, writes only names that begin with the
// prefix the example clears by (numbered copies and the outcome's entries
// included) and that SAS takes (32 characters at most); every field the
// example reads is there; and a cancel gives the prefixed _ACTION_ alone.
TEST_F(EndToEnd, SasExampleClearsAndReadsEveryNameItsRunWrites) {
  std::ifstream file(FORMSNARE_SOURCE_DIR "/examples/read-form.sas");
  const std::string example((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t pipe = example.find("pipe \"");
  ASSERT_NE(pipe, std::string::npos);
  // The 6 is the length of the opening text, pipe and its quote, and the command ends at the next
  // double quote. It is then split at blanks, so the example's command can contain neither double
  // quotes nor arguments with blanks.
  std::istringstream command(example.substr(pipe + 6, example.find('"', pipe + 6) - pipe - 6));
  std::vector<std::string> words((std::istream_iterator<std::string>(command)), std::istream_iterator<std::string>());
  ASSERT_EQ(words.front(), "formsnare");
  ASSERT_EQ(words.back(), "2") << "the example reads the SAS format";
  // The program's name goes because Run takes the arguments alone.
  words.erase(words.begin());
  const std::string prefix = "FS_";
  ASSERT_NE(std::find(words.begin(), words.end(), "--prefix=" + prefix), words.end());
  // The SAS code compares the first three characters, the length of "FS_". A prefix of another
  // length needs that number changed in the example and here.
  ASSERT_NE(example.find("substr(name, 1, 3) = '" + prefix + "'"), std::string::npos) << "it clears by another prefix";

  // The lambda returns a value, so it cannot use ASSERT, which returns without one. Malformed
  // output is therefore reported by EXPECT and gives an empty set.
  auto namesOf = [](const std::string& output) {
    std::set<std::string> names;
    auto entries = ReadMacroStatements(output);
    EXPECT_TRUE(entries) << output;
    if (entries)
      for (const auto& [name, value] : *entries) names.insert(name);
    return names;
  };
  std::vector<std::string> sample = words;
  // The installed sample is exchanged for the one in the source tree, so the test needs no
  // installation. The exchange works on whole words: if the example wrote the path differently,
  // nothing would be replaced and the run would open the address as the example has it.
  std::replace(sample.begin(), sample.end(), std::string("/usr/share/formsnare/sample-form.html"),
               std::string("file://" FORMSNARE_SOURCE_DIR "/samples/sample-form.html#autosubmit"));
  const std::set<std::string> written = namesOf(Run(sample).output);
  for (const std::string& name : written) {
    EXPECT_EQ(name.rfind(prefix, 0), 0u) << name << " is not cleared by the next run";
    EXPECT_LE(name.size(), 32u) << name;  // what SAS takes
  }
  // %show(x) reads FS_x, %show_all(x) FS_x0 and FS_x1 ... of a repeated field.
  for (const auto& [call, suffix] : {std::pair<std::string, std::string>{"%show(", ""}, {"%show_all(", "0"}}) {
    for (size_t at = example.find(call); at != std::string::npos; at = example.find(call, at + 1)) {
      // The field is the text between the parentheses: in "%show(city)" at position 0 the call
      // takes 6 characters and ")" is at 10, so 10 - 0 - 6 = 4 characters are taken. The run must
      // then have written FS_city, or FS_city0 for %show_all. A search for "%show(" does not find
      // "%show_all(", so no call is tested under the wrong suffix.
      const std::string field = example.substr(at + call.size(), example.find(')', at) - at - call.size());
      if (field.find('&') != std::string::npos || field == "_ACTION_") continue;  // the macros' own, and optional
      EXPECT_TRUE(written.count(prefix + field + suffix)) << prefix + field + suffix << " is read but never written";
    }
  }
  std::vector<std::string> cancel = words;
  std::replace(cancel.begin(), cancel.end(), std::string("/usr/share/formsnare/sample-form.html"),
               server_->Url("/cancel.html"));
  // The sets must be equal, so the page's other field may not appear after a cancel, nor may the
  // identification entries. The name has two underscores in a row, FS__ACTION_, because the prefix
  // ends with one and _ACTION_ begins with one.
  EXPECT_EQ(namesOf(Run(cancel).output), std::set<std::string>{prefix + "_ACTION_"});
}

}  // namespace
