// The real program, with the real WebKit control, on a virtual display,
// against pages served from 127.0.0.1. Standard output is compared byte for
// byte, and every capture is checked to have sent nothing to the server.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <thread>

#include "common/nrstr.h"
#include "common/xml_check.h"
#include "e2e/fixture.h"
#include "e2e/harness.h"

namespace {

using namespace std::chrono_literals;

// One row of the capture tables, read by both Capture and RealForms. RealForms takes the page, the
// expected output and the captured request from it but passes its own fixed mode, so its rows
// leave modes empty.
struct CaptureCase {
  // Becomes the last part of the test's name through the lambda at the end of each table.
  // GoogleTest takes only letters, digits and underscores there, and a name may occur once per
  // table.
  const char* name;
  std::string page;                // path on the test server
  // An empty list leaves parameter 6 out altogether, which is how the default format is tested.
  std::vector<std::string> modes;  // parameters 6 and 7
  // The whole of standard output, identification entries included, since the comparison is for
  // equality and not for a part.
  std::string expected;
  std::string captured;  // the request that must never reach the server
};

// The fixture supplies the server and the display, and GetParam() supplies the row. GoogleTest
// builds a new fixture object for each row.
class Capture : public EndToEnd, public testing::WithParamInterface<CaptureCase> {};

// Run comes back with the finished output, so the question to the server is asked after the
// capture is over. Both checks are EXPECT: wrong output does not hide a request that got through.
TEST_P(Capture, PrintsTheSubmissionAndSendsNothing) {
  const CaptureCase& test = GetParam();
  RunResult result = Run(DefaultGeometry(server_->Url(test.page), test.modes));
  EXPECT_EQ(result.output, test.expected);
  EXPECT_FALSE(server_->Received(test.captured)) << test.captured << " reached the server";
}

const std::string PostQueryBody = "a=1\nb=2\n";

// The first four rows show parameter 7 on one submission with body a=1, b=2 and address query a=3,
// c=4. Mode 0 prints the body and then the query, mode 1 the query and then the body, mode 2 the
// body alone, mode 3 the query alone. A repeated name prints its first value as usual; at its
// second occurrence come the count and all values. In mode 0, a=1 and b=2 are printed, then a=3
// brings a0=2, a1=1, a2=3, and c=4 follows. Three colors work alike: color=red, then color0=3 and
// color1 to color3.
INSTANTIATE_TEST_SUITE_P(
    Pages, Capture,
    testing::Values(
        CaptureCase{"post_mode0",
                    "/post-query.html",
                    {"4", "0"},
                    "a=1\nb=2\na0=2\na1=1\na2=3\nc=4\n" + Identification,
                    "/submit?a=3&c=4"},
        CaptureCase{"post_mode1",
                    "/post-query.html",
                    {"4", "1"},
                    "a=3\nc=4\na0=2\na1=3\na2=1\nb=2\n" + Identification,
                    "/submit?a=3&c=4"},
        CaptureCase{"post_mode2", "/post-query.html", {"4", "2"}, "a=1\nb=2\n" + Identification, "/submit?a=3&c=4"},
        CaptureCase{"post_mode3", "/post-query.html", {"4", "3"}, "a=3\nc=4\n" + Identification, "/submit?a=3&c=4"},
        CaptureCase{
            "get_form", "/get-form.html", {"4"}, "q=two+words\nn=5\n" + Identification, "/search?q=two+words&n=5"},
        // An entry without "=" is a name with an empty value, in every format.
        CaptureCase{"entry_without_equals_batch",
                    "/query-flag.html",
                    {"1"},
                    "SET a=v\nSET debug=\nSET x=1\nSET _PROGRAM_=Formsnare\nSET _AUTHOR_=Vandrel\n"
                    "SET _WEBSITE_=formsnare.example\n",
                    "/submit?debug&x=1"},
        CaptureCase{"entry_without_equals_sas",
                    "/query-flag.html",
                    {"2"},
                    "%let a = %nrstr(v);\n%let debug = %nrstr();\n%let x = %nrstr(1);\n"
                    "%let _PROGRAM_ = %nrstr(Formsnare);\n%let _AUTHOR_ = %nrstr(Vandrel);\n"
                    "%let _WEBSITE_ = %nrstr(formsnare.example);\n",
                    "/submit?debug&x=1"},
        CaptureCase{"entry_without_equals_xml",
                    "/query-flag.html",
                    {"3"},
                    "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\n<table>\n"
                    "\t<submit>\n\t\t<name> a </name>\n\t\t<value> v </value>\n\t</submit>\n"
                    "\t<submit>\n\t\t<name> debug </name>\n\t\t<value>  </value>\n\t</submit>\n"
                    "\t<submit>\n\t\t<name> x </name>\n\t\t<value> 1 </value>\n\t</submit>\n"
                    "\t<submit>\n\t\t<name> _PROGRAM_ </name>\n\t\t<value> Formsnare </value>\n\t</submit>\n"
                    "\t<submit>\n\t\t<name> _AUTHOR_ </name>\n\t\t<value> Vandrel </value>\n\t</submit>\n"
                    "\t<submit>\n\t\t<name> _WEBSITE_ </name>\n\t\t<value> formsnare.example </value>\n\t</submit>\n"
                    "</table>\n",
                    "/submit?debug&x=1"},
        CaptureCase{"entry_without_equals_plain",
                    "/query-flag.html",
                    {"4"},
                    "a=v\ndebug=\nx=1\n" + Identification,
                    "/submit?debug&x=1"},
        CaptureCase{
            "named_button", "/named-button.html", {"4"}, "title=Report\naction=delete\n" + Identification, "/save"},
        CaptureCase{"textarea_and_symbols",
                    "/textarea.html",
                    {"4"},
                    "notes=line+1%0D%0Aline+2%0D%0Aline+3\n"
                    "symbols=a%3Db%26c+50%25+1%2B1+caf%C3%A9+%E2%82%AC\n" +
                        Identification,
                    "/notes"},
        CaptureCase{"legacy_page_encoding",
                    "/legacy-encoding.html",
                    {"4"},
                    "w=caf%E9+%80+%26%23257%3B\n" + Identification,
                    "/legacy"},
        CaptureCase{"accept_charset_utf8",
                    "/accept-charset.html",
                    {"4"},
                    "w=caf%C3%A9+%E2%82%AC+%C4%81\n" + Identification,
                    "/legacy"},
        CaptureCase{"multipart_form_with_empty_file",
                    "/multipart.html",
                    {"4"},
                    "title=a+b\nattachment=\n" + Identification,
                    "/upload"},
        CaptureCase{"checkboxes_sharing_a_name",
                    "/checkboxes.html",
                    {"4"},
                    "color=red\ncolor0=3\ncolor1=red\ncolor2=blue\ncolor3=black\n" + Identification,
                    "/colors"},
        CaptureCase{"frame_load_is_the_next_navigation",
                    "/iframe-src.html",
                    {"4"},
                    "from=frame\nn=1\n" + Identification,
                    "/frame-content.html?from=frame&n=1"},
        CaptureCase{"script_built_frame", "/iframe-form.html", {"4"}, Identification, "/framed?in=frame"},
        CaptureCase{"target_blank", "/target-blank.html", {"4"}, "k=v\nw=new\n" + Identification, "/elsewhere?w=new"},
        CaptureCase{
            "script_opens_a_window", "/window-open.html", {"4"}, "x=1\ny=2\n" + Identification, "/opened?x=1&y=2"},
        CaptureCase{"start_url_redirects",
                    "/redirect?to=/post-query.html",
                    {"4"},
                    "a=1\nb=2\na0=2\na1=1\na2=3\nc=4\n" + Identification,
                    "/submit?a=3&c=4"},
        CaptureCase{"format1",
                    "/formats.html",
                    {"1"},
                    "SET x=1\nSET y=%3Ca%26b%3E+%28c%29\nSET go=1\nSET _PROGRAM_=Formsnare\n"
                    "SET _AUTHOR_=Vandrel\nSET _WEBSITE_=formsnare.example\n",
                    "/fmt?go=1"},
        CaptureCase{"format2",
                    "/formats.html",
                    {"2"},
                    "%let x = %nrstr(1);\n%let y = %nrstr(%3Ca%26b%3E+%28c%29);\n%let go = %nrstr(1);\n"
                    "%let _PROGRAM_ = %nrstr(Formsnare);\n%let _AUTHOR_ = %nrstr(Vandrel);\n"
                    "%let _WEBSITE_ = %nrstr(formsnare.example);\n",
                    "/fmt?go=1"},
        CaptureCase{"format3",
                    "/formats.html",
                    {"3"},
                    "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\n<table>\n"
                    "\t<submit>\n\t\t<name> x </name>\n\t\t<value> 1 </value>\n\t</submit>\n"
                    "\t<submit>\n\t\t<name> y </name>\n\t\t<value> %3Ca%26b%3E+%28c%29 </value>\n\t</submit>\n"
                    "\t<submit>\n\t\t<name> go </name>\n\t\t<value> 1 </value>\n\t</submit>\n"
                    "\t<submit>\n\t\t<name> _PROGRAM_ </name>\n\t\t<value> Formsnare </value>\n\t</submit>\n"
                    "\t<submit>\n\t\t<name> _AUTHOR_ </name>\n\t\t<value> Vandrel </value>\n\t</submit>\n"
                    "\t<submit>\n\t\t<name> _WEBSITE_ </name>\n\t\t<value> formsnare.example </value>\n\t</submit>\n"
                    "</table>\n",
                    "/fmt?go=1"},
        CaptureCase{"format2_is_the_default_without_parameter_6",
                    "/formats.html",
                    {},
                    "%let x = %nrstr(1);\n%let y = %nrstr(%3Ca%26b%3E+%28c%29);\n%let go = %nrstr(1);\n"
                    "%let _PROGRAM_ = %nrstr(Formsnare);\n%let _AUTHOR_ = %nrstr(Vandrel);\n"
                    "%let _WEBSITE_ = %nrstr(formsnare.example);\n",
                    "/fmt?go=1"}),
    [](const testing::TestParamInfo<CaptureCase>& info) { return std::string(info.param.name); });

// Pages written by others, served unchanged with a small script of ours
// appended that fills them in and submits them.
class RealForms : public Capture {};

// Repeats the checks of Capture because a TEST_P belongs to the suite it names: deriving from
// Capture shares the fixture and the parameter type, but does not run Capture's test for these
// rows.
TEST_P(RealForms, PrintsTheSubmissionAndSendsNothing) {
  const CaptureCase& test = GetParam();
  // The mode is fixed at plain name=value lines, and test.modes is not read here.
  RunResult result = Run(DefaultGeometry(server_->Url(test.page), {"4"}));
  EXPECT_EQ(result.output, test.expected);
  EXPECT_FALSE(server_->Received(test.captured)) << test.captured << " reached the server";
}

// The script parameter in each page address picks the script that fills in or clicks that page.
// Where a form is sent back to its own page, as in checkable_items, the captured request has the
// same path as the page and differs only in its query, so the query must stay in the row to tell
// the submission from the first load.
INSTANTIATE_TEST_SUITE_P(
    Pages, RealForms,
    testing::Values(CaptureCase{"first_form_post_relative",
                                "/real/first-form.html?script=fill-first-form",
                                {},
                                "user_name=Ada+Lovelace\nuser_mail=ada%40example.org\n"
                                "user_message=Hello%0D%0Aworld+%26+more\n" +
                                    Identification,
                                "/my-handling-form-page"},
                    CaptureCase{"post_to_a_remote_host",
                                "/real/post-method.html?script=click-first-button",
                                {},
                                "say=Hi\nto=Mom\n" + Identification,
                                ""},
                    CaptureCase{"get_to_a_remote_host",
                                "/real/get-method.html?script=click-first-button",
                                {},
                                "say=Hi\nto=Mom\n" + Identification,
                                ""},
                    CaptureCase{"checkable_items",
                                "/real/checkable-items.html?script=choose-checkables",
                                {},
                                "vegetable=carrots\nvegetable0=2\nvegetable1=carrots\nvegetable2=peas\nmeal=curry\n" +
                                    Identification,
                                "/real/checkable-items.html?vegetable=carrots&vegetable=peas&meal=curry"},
                    CaptureCase{
                        "validation_before_submit",
                        "/real/full-example.html?script=validate-then-fill",
                        {},
                        "driver=yes\nage=42\nfruit=Cherry\nemail=x%40y.org\nmsg=Hi+%28there%29\n" + Identification,
                        "/real/full-example.html?driver=yes&age=42&fruit=Cherry&email=x%40y.org&msg=Hi+%28there%29"}),
    [](const testing::TestParamInfo<CaptureCase>& info) { return std::string(info.param.name); });

// The expected result is built from the very string passed to the program, so the address has to
// come back with its query intact.
TEST_F(EndToEnd, ClosedPortGivesTheErrorResult) {
  // The port is asked for at run time, so the address differs between runs and cannot be written
  // into the expected text.
  std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/form?a=1&b=2";
  EXPECT_EQ(Run(DefaultGeometry(url, {"4"})).output, ErrorResult(url));
}

// Here the server does answer, unlike with a closed port, yet the result has to be the same: an
// error status on the start page counts as a page that was not found.
TEST_F(EndToEnd, NotFoundStartPageGivesTheErrorResult) {
  std::string url = server_->Url("/status/404");
  EXPECT_EQ(Run(DefaultGeometry(url, {"4"})).output, ErrorResult(url));
}

// The address holds characters that matter to XML. They are dealt with in two ways: the angle
// brackets come out percent-encoded, so <2> becomes %3C2%3E, and the ampersand comes out as the
// entity &amp;.
TEST_F(EndToEnd, ErrorResultAsXmlIsWellFormed) {
  std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/f?a=1&b=<2>";
  std::string output = Run(DefaultGeometry(url, {"3"})).output;
  // Only the part before the port is matched, because the port changes from run to run.
  EXPECT_NE(output.find("<value> http://127.0.0.1:"), std::string::npos);
  EXPECT_NE(output.find("/f?a=1&amp;b=%3C2%3E </value>"), std::string::npos) << output;
  // The two searches above cover the address only; this one covers the document around it.
  EXPECT_TRUE(IsWellFormedXml(output)) << output;
}

TEST_F(EndToEnd, ClosingTheWindowGivesTheWarning) {
  // Read before the program starts. WaitForReadyPage compares against this count, so reading it
  // later could include this run's own page and leave the wait with nothing to wait for.
  int ready = ReadyPages();
  // The lambda is handed the process id and acts on the program while it runs; Run returns the
  // output once that is over.
  RunResult result = Run(DefaultGeometry(server_->Url("/wait.html"), {"4"}), [ready](pid_t pid) {
    unsigned long window = WaitForWindow(display_->Name(), Title, 10s);
    // A failed ASSERT inside the lambda leaves the lambda and not the test: the window is then not
    // asked to close, and the checks after Run are still made.
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitForReadyPage(ready));
    // WebKit's helper processes run by now; none may hold the caller's output.
    EXPECT_TRUE(HelpersHoldingOutput(pid).empty());
    // Comes last, after the check on the helper processes, which needs them still running.
    RequestWindowClose(display_->Name(), window);
  });
  // The warning stands where the form's entries would be, and the identification entries follow as
  // they do after a submission.
  EXPECT_EQ(result.output, Warning + Identification);
  EXPECT_FALSE(server_->Received("/never"));
}

TEST_F(EndToEnd, TerminationSignalGivesTheWarning) {
  // A full run for each signal. The check below is an EXPECT with the signal number in its
  // message, so one failing signal does not keep the others from being tried.
  for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
    RunResult result = Run(DefaultGeometry(server_->Url("/wait.html"), {"4"}), [signalNumber](pid_t pid) {
      // The window shows that the program is up. A signal sent before the program handles it would
      // end the process by the kernel's default action, with no result printed.
      ASSERT_NE(WaitForWindow(display_->Name(), Title, 10s), 0u);
      kill(pid, signalNumber);
    });
    EXPECT_EQ(result.output, Warning + Identification) << "signal " << signalNumber;
  }
}

// The two members list the same four numbers in different orders. The parameters run width,
// height, left, top, while the expected geometry runs left, top, width, height: {"400", "300",
// "10", "20"} belongs to {10, 20, 400, 300}.
struct GeometryCase {
  std::vector<std::string> geometry;  // parameters 2 to 5
  WindowGeometry expected;
};

class Geometry : public EndToEnd, public testing::WithParamInterface<GeometryCase> {};

// The parameter list is built by hand and not with DefaultGeometry, since the geometry parameters
// are what is being tested, including leaving them out.
TEST_P(Geometry, WindowAppearsWhereAndAsLargeAsAsked) {
  std::vector<std::string> parameters = {server_->Url("/wait.html")};
  parameters.insert(parameters.end(), GetParam().geometry.begin(), GetParam().geometry.end());
  // Starts as zeros, so if the lambda gives up early the width and height checks below fail, as no
  // row expects a size of 0.
  WindowGeometry seen{};
  int ready = ReadyPages();
  // The measurement has to leave the lambda through the captured reference: the window exists only
  // while the program runs, and the checks come after it has ended.
  Run(parameters, [&seen, ready](pid_t) {
    unsigned long window = WaitForWindow(display_->Name(), Title, 10s);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitForReadyPage(ready));
    // Taken before the close request, because afterwards there may be no window left to measure.
    seen = GetWindowGeometry(display_->Name(), window);
    RequestWindowClose(display_->Name(), window);
  });
  EXPECT_EQ(seen.left, GetParam().expected.left);
  EXPECT_EQ(seen.top, GetParam().expected.top);
  EXPECT_EQ(seen.width, GetParam().expected.width);
  EXPECT_EQ(seen.height, GetParam().expected.height);
}

// Without parameters the window is 250 by 330 at left 835, top 23. Each parameter falls back by
// itself: in the last row "-" and "x" are not numbers, so the size stays 250 by 330, "-20" is not
// accepted as left and gives 835, but "0" is a valid top and replaces 23.
INSTANTIATE_TEST_SUITE_P(Cases, Geometry,
                         testing::Values(GeometryCase{{}, {835, 23, 250, 330}},
                                         GeometryCase{{"800", "600"}, {835, 23, 800, 600}},
                                         GeometryCase{{"400", "300", "10", "20"}, {10, 20, 400, 300}},
                                         GeometryCase{{"-", "x", "-20", "0"}, {835, 0, 250, 330}}));

// The caller examples, each run as a script writer would run it, against
// the sample form opened with #autosubmit (it fills itself in and submits).
std::string SampleFormUrl() { return "file://" FORMSNARE_SOURCE_DIR "/samples/sample-form.html#autosubmit"; }

// What the bash and Python examples print for the sample form: values are decoded, and repeated
// names are numbered as in the plain format. Two regions give region, then region0 with the count
// 2, then region1 and region2. The notes value holds a line break of its own, so it spans two
// lines of the output, with the carriage return kept.
const std::string SampleDecoded =
    "name: Ada Lovelace\nemail: ada@example.org\nformat: csv\nregion: North\nregion0: 2\n"
    "region1: North\nregion2: East\nsection: summary\nsection0: 2\nsection1: summary\n"
    "section2: charts\nnotes: Two lines,\r\nplease & thanks\naction: run\nsource: sample\n"
    "_PROGRAM_: Formsnare\n_AUTHOR_: Vandrel\n_WEBSITE_: formsnare.example\n";

struct ExampleCase {
  const char* name;
  std::vector<std::string> command;  // the script, run with the URL after it
  // Picks the address in the test body. Any word other than "sample" and "cancel" ends up as the
  // closed port, so a mistyped word does not show up as an error of its own.
  std::string page;                  // "sample", "cancel" or "closed"
  // In the table below 0 goes with a form that was read, 2 with a cancelled one and 1 with a page
  // that failed.
  int exitCode;
  std::string output;
};

class CallerExample : public EndToEnd, public testing::WithParamInterface<ExampleCase> {};

// Goes through RunCommand and not Run, because the process started is the example script, and
// starting the program is the script's job. That is why the display has to be put into the options
// here.
TEST_P(CallerExample, ReadsTheFormOrSaysWhatHappened) {
  RunOptions options;
  options.display = display_->Name();
  // A copy, since the parameter is const and the address still has to be appended as the last
  // argument.
  std::vector<std::string> command = GetParam().command;
  const std::string& page = GetParam().page;
  // The port is looked up only in the last branch, so the other two pages do not depend on it.
  command.push_back(page == "sample"   ? SampleFormUrl()
                    : page == "cancel" ? server_->Url("/cancel.html")
                                       : "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/form");
  RunResult result = RunCommand(command, options);
  EXPECT_EQ(result.exitCode, GetParam().exitCode);
  EXPECT_EQ(result.output, GetParam().output);
}

// The source folder is a string literal from the build, joined to the path by the compiler, so the
// scripts are found whatever the working folder is.
const std::vector<std::string> BashExample = {"bash", FORMSNARE_SOURCE_DIR "/examples/read-form.sh"};
const std::vector<std::string> PythonExample = {FORMSNARE_PYTHON, FORMSNARE_SOURCE_DIR "/examples/read_form.py"};
const std::vector<std::string> JqExample = {"bash", FORMSNARE_SOURCE_DIR "/examples/read-form-json.sh"};
// --json keeps repeated names as they came, decoded, without numbering.
const std::string SampleFromJson =
    "name: Ada Lovelace\nemail: ada@example.org\nformat: csv\nregion: North\nregion: East\n"
    "section: summary\nsection: charts\nnotes: Two lines,\r\nplease & thanks\naction: run\nsource: sample\n";

// Three scripts against the same three endings. The exit codes must agree between scripts, so that
// a caller can swap one for another; only the jq script's sample output differs. On cancellation
// and failure the expected output is empty, leaving the exit code to tell the two apart.
INSTANTIATE_TEST_SUITE_P(Scripts, CallerExample,
                         testing::Values(ExampleCase{"bash_sample", BashExample, "sample", 0, SampleDecoded},
                                         ExampleCase{"bash_cancelled", BashExample, "cancel", 2, ""},
                                         ExampleCase{"bash_failed_page", BashExample, "closed", 1, ""},
                                         ExampleCase{"python_sample", PythonExample, "sample", 0, SampleDecoded},
                                         ExampleCase{"python_cancelled", PythonExample, "cancel", 2, ""},
                                         ExampleCase{"python_failed_page", PythonExample, "closed", 1, ""},
                                         ExampleCase{"jq_sample", JqExample, "sample", 0, SampleFromJson},
                                         ExampleCase{"jq_cancelled", JqExample, "cancel", 2, ""},
                                         ExampleCase{"jq_failed_page", JqExample, "closed", 1, ""}),
                         [](const testing::TestParamInfo<ExampleCase>& info) { return std::string(info.param.name); });

// SAS does not run here: what its %include reads is checked instead, each
// %let statement with the reference %nrstr reader.
TEST_F(EndToEnd, SasExampleGetsStatementsThatGiveBackEveryValue) {
  // The form fills itself in the same way each time, so two runs that differ only in parameter 6
  // can be compared: "2" for the macro statements and "4" for the plain lines.
  std::string output = Run({SampleFormUrl(), "420", "560", "-", "-", "2"}).output;
  std::string plain = Run({SampleFormUrl(), "420", "560", "-", "-", "4"}).output;
  auto decoded = ReadMacroStatements(output);
  // The result is dereferenced below, so an output that could not be read as statements has to
  // stop the test here, and shows the raw text.
  ASSERT_TRUE(decoded) << output;
  // Comparing with the plain run instead of a fixed list checks that the macro quoting loses or
  // changes nothing, whatever the sample form contains.
  EXPECT_EQ(*decoded, ReadPlainLines(plain));
}

// A form and three frames that submit in one go, right after the frames
// have loaded (each frame's load is a navigation of its own): one run has
// one outcome, so the result holds at most one submission and one set of
// identification entries, whichever navigation comes first.
class FramesSubmittingTogether : public EndToEnd, public testing::WithParamInterface<std::string> {};

TEST_P(FramesSubmittingTogether, GiveOneOutcome) {
  const std::string mode = GetParam();
  std::vector<std::string> parameters = DefaultGeometry(server_->Url("/frames-together.html"));
  // JSON is asked for with a switch, while the other formats are values of parameter 6, which
  // comes right after the geometry.
  parameters.push_back(mode == "json" ? "--json" : mode);
  // The later check is against this count and not against zero, so posts the server had seen
  // before this run do no harm.
  const int postsBefore = server_->PostCount();
  RunResult result = Run(parameters);
  const std::string& out = result.output;
  std::string winner;  // whose submission it is; empty: a frame's load came first
  // Each name found is appended, so two submissions in one output give a joined word such as
  // "mainframe1". That equals none of the accepted names and fails the check below.
  for (const char* who : {"main", "frame1", "frame2", "frame3"})
    if (out.find(who) != std::string::npos) winner += who;
  EXPECT_TRUE(winner.empty() || winner == "main" || winner == "frame1" || winner == "frame2" || winner == "frame3")
      << out;
  if (mode == "4") {
    // The plain format is short enough to compare whole. If frame2 wins, the output is who=frame2,
    // from=frame2 and the identification entries; if a frame's load came first, it is the
    // identification entries alone.
    EXPECT_EQ(out, (winner.empty() ? "" : "who=" + winner + "\nfrom=" + winner + "\n") + Identification);
  } else if (mode == "json") {
    // Counts the name entry and not the winner's value, so a second submission is noticed even if
    // it came from the same sender.
    EXPECT_EQ(Occurrences(out, "\"name\": \"who\""), winner.empty() ? 0u : 1u) << out;
    EXPECT_EQ(Occurrences(out, "\"program\""), 1u) << out;
  } else {
    // A submission carries its sender twice, in who and in from, so more than two occurrences mean
    // that entries were printed again. Without a winner there is no word to count.
    if (!winner.empty()) {
      EXPECT_EQ(Occurrences(out, winner), 2u) << out;
    }
    // The first and last identification entries are both counted, so a set that was printed twice
    // or cut short is noticed.
    EXPECT_EQ(Occurrences(out, "_PROGRAM_"), 1u) << out;
    EXPECT_EQ(Occurrences(out, "_WEBSITE_"), 1u) << out;
  }
  // A captured post must not go out, and neither may those of the senders that lost the race.
  EXPECT_EQ(server_->PostCount(), postsBefore);
}

INSTANTIATE_TEST_SUITE_P(Formats, FramesSubmittingTogether, testing::Values("1", "2", "3", "4", "json"));

// An address that is not valid UTF-8 is the bytes of a local file's name:
// the file is shown (its relative links resolve beside it), or the run ends
// at once with the error result.
TEST_F(EndToEnd, AddressInOtherBytesThanUtf8) {
  Folder folder;
  // The byte E9 is é in windows-1252 but is not valid UTF-8 when a full stop follows it. In C++ a
  // hex escape takes in every hex digit after it, so the character following \xE9 must not be a
  // digit or a letter from a to f.
  const std::string name = folder.Path() + "/caf\xE9.html";
  // The same byte is in the file's name and in the field's value, so both the address and the
  // page's encoding are put to the test. The relative action needs no next.html in the folder,
  // since the submission is captured and not followed.
  folder.Write("caf\xE9.html",
               "<!doctype html><meta charset=\"windows-1252\"><form method=\"post\" action=\"next.html?step=2\">"
               "<input name=\"a\" value=\"caf\xE9\"></form>\n"
               "<script>addEventListener('load', () => document.forms[0].requestSubmit());</script>\n");
  // The value comes back as the single byte %E9, in the page's encoding, and step=2 shows that the
  // query of the relative action was kept.
  EXPECT_EQ(Run(DefaultGeometry(name, {"4"})).output, "a=caf%E9\nstep=2\n" + Identification);

  // One is a web address with a byte that no UTF-8 text contains, the other a local name with no
  // file behind it. Neither can be shown.
  for (const std::string& address : {server_->Url("/\xFF"), folder.Path() + "/missing\xE9.html"}) {
    RunResult result = Run(DefaultGeometry(address, {"4"}));
    // rfind with position 0 can match only at the very start, so this asks whether the output
    // begins with the error line. The lines after it are not compared.
    EXPECT_EQ(result.output.rfind("_ACTION_=_ERROR_\n", 0), 0u) << result.output;
  }
}

// A plain TEST without the fixture: no display and no server are needed to print the usage line,
// and calling the program without parameters counts as success. The line ends in a carriage return
// and a line feed, which the comparison includes.
TEST(CommandLine, UsageLineWithoutParameters) {
  RunResult result = RunFormsnare({}, RunOptions{});
  EXPECT_EQ(result.output, "Usage: Formsnare URL width height left top assignment-mode methods-mode\r\n");
  EXPECT_EQ(result.exitCode, 0);
}

// The default options name no display. The address is given only so that the program gets past the
// usage line.
TEST(CommandLine, NoDisplayIsAnErrorWithExitCodeOne) {
  RunResult result = RunFormsnare({"http://127.0.0.1:1/"}, RunOptions{});
  EXPECT_EQ(result.output, "formsnare: cannot open the display\n");
  EXPECT_EQ(result.exitCode, 1);
}

// A script that evaluates the shell result gets assignments, never the
// diagnostic line as a command.
TEST(CommandLine, NoDisplayWithShellGivesTheErrorAssignments) {
  // Same situation as the test before it, but with --shell in front of the address.
  RunResult result = RunFormsnare({"--shell", "http://127.0.0.1:1/"}, RunOptions{});
  // Each value is in single quotes, so a shell that evaluates the lines takes the address
  // literally. The exit code checked next stays 1, so the failure can be seen without reading the
  // assignments.
  EXPECT_EQ(result.output, "_ACTION_='_ERROR_'\n_ERROR_='_URL_NOT_FOUND_'\n_ERROR_DETAIL_='http://127.0.0.1:1/'\n");
  EXPECT_EQ(result.exitCode, 1);
}

}  // namespace
