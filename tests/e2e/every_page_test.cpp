// Pages and calls that once gave a wrong result, an empty one, or none: each
// now ends with its one right result, exit status and line on standard
// error.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "e2e/fixture.h"
#include "e2e/harness.h"

namespace {

using namespace std::chrono_literals;

struct PageCase {
  const char* name;
  std::vector<std::string> arguments;  // "@/path" stands for the test server's page
  std::string expected;                // standard output, every byte
  int exitCode = 0;
  std::string standardError = "";  // every byte
  std::vector<std::string> environment = {};
  std::optional<std::string> input = std::nullopt;
  std::string workingDirectory = "";
};

class EveryPage : public EndToEnd, public testing::WithParamInterface<PageCase> {};

TEST_P(EveryPage, GivesItsOneRightResult) {
  Folder errors;
  RunOptions options;
  options.standardErrorFile = errors.Path() + "/stderr";
  options.environment = GetParam().environment;
  options.input = GetParam().input;
  options.workingDirectory = GetParam().workingDirectory;
  options.expectedExitCode = GetParam().exitCode;
  std::vector<std::string> arguments = GetParam().arguments;
  for (std::string& argument : arguments)
    if (argument.rfind("@/", 0) == 0) argument = server_->Url(argument.substr(1));
  RunResult result = Run(arguments, nullptr, options);
  std::string expected = GetParam().expected;
  for (size_t at; (at = expected.find("\"@/")) != std::string::npos;) expected.replace(at + 1, 1, server_->Url(""));
  EXPECT_EQ(result.output, expected);
  EXPECT_EQ(ReadWholeFile(options.standardErrorFile), GetParam().standardError);
}

std::string ErrorResult(const std::string& detail) {
  return "_ACTION_=_ERROR_\n_ERROR_=_URL_NOT_FOUND_\n_ERROR_DETAIL_=" + detail + "\n" + Identification;
}

const std::string NoPage =
    "the address shows no page: the browser engine loads pages from http:, https:, file:, "
    "data: and about: addresses, not from ";

INSTANTIATE_TEST_SUITE_P(
    Cases, EveryPage,
    testing::Values(
        // The first submission wins against an empty window opened after it.
        PageCase{"window_open_after_a_submission",
                 {"@/open-after-submit.html", "-", "-", "-", "-", "4"},
                 "secret=hunter2\n" + Identification},
        // A page's own new FormData(form) after a submission: the submission
        // keeps its own method (a local page's requests tell none) and its
        // own encoding (windows-1252, not the other form's Shift_JIS).
        PageCase{"local_page_gathers_another_form_after_submitting",
                 {FORMSNARE_E2E_DIR "/pages/two-forms.html", "-", "-", "-", "-", "4"},
                 "a=1%E9%80\n" + Identification},
        PageCase{
            "page_gathers_another_form_after_submitting",
            {"--json", "@/two-forms.html"},
            "{\n  \"status\": \"submitted\",\n  \"url\": \"@/target\",\n  \"fields\": [\n"
            "    {\"name\": \"a\", \"value\": \"1\xc3\xa9\xe2\x82\xac\"}\n  ],\n  \"program\": \"Formsnare\"\n}\n"},
        // A tab in accept-charset: the engine keeps it in the label (which
        // then names no encoding) and sends UTF-8; the JSON decodes so.
        PageCase{"tab_in_accept_charset",
                 {"--json", "@/accept-charset-tab.html"},
                 "{\n  \"status\": \"submitted\",\n  \"url\": \"@/t\",\n  \"fields\": [\n"
                 "    {\"name\": \"a\", \"value\": \"\xc3\xa9\xe2\x82\xac\"}\n  ],\n  \"program\": \"Formsnare\"\n}\n"},
        // Start addresses that can show no page end at once.
        PageCase{"javascript_address",
                 {"--exit-status", "javascript:alert(1)", "-", "-", "-", "-", "4"},
                 ErrorResult("javascript:alert(1)"),
                 3,
                 "formsnare: the page could not be loaded: javascript:alert(1): " + NoPage + "javascript:\n"},
        PageCase{"capture_scheme_address",
                 {"formsnare-capture:submission/x", "-", "-", "-", "-", "4"},
                 ErrorResult("formsnare-capture:submission/x"),
                 0,
                 "formsnare: the page could not be loaded: formsnare-capture:submission/x: " + NoPage +
                     "formsnare-capture:\n"},
        // A home or runtime folder that is a file: the could-not-run result.
        PageCase{"home_is_a_file",
                 {"@/wait.html", "-", "-", "-", "-", "4"},
                 "formsnare: HOME is /etc/passwd, which is not a folder\n",
                 1,
                 "formsnare: HOME is /etc/passwd, which is not a folder\n",
                 {"HOME=/etc/passwd"}},
        PageCase{"runtime_folder_is_a_file",
                 {"--exit-status", "@/wait.html", "-", "-", "-", "-", "4"},
                 "formsnare: XDG_RUNTIME_DIR is /etc/passwd, which is not a folder\n",
                 4,
                 "formsnare: XDG_RUNTIME_DIR is /etc/passwd, which is not a folder\n",
                 {"XDG_RUNTIME_DIR=/etc/passwd"}},
        // An input that does not end as a page would: stopped at 64 MiB.
        PageCase{"endless_standard_input",
                 {"-", "-", "-", "-", "-", "4"},
                 ErrorResult("-"),
                 0,
                 "formsnare: the page could not be loaded: -: the page on standard input is larger than 64 MiB\n",
                 {},
                 std::string((64 << 20) + 1, '\0')},
        // A page on standard input read in the root folder: no complaint of
        // the engine's on standard error.
        PageCase{"page_on_input_in_the_root_folder",
                 {"-", "-", "-", "-", "-", "4"},
                 "a=v\n" + Identification,
                 0,
                 "",
                 {},
                 "<form id=f method=post action=done><input name=a value=v></form>"
                 "<script>onload=()=>f.submit()</script>",
                 "/"},
        // A page on standard input navigates to any local address: the
        // navigation is the capture, as for a page from a file.
        PageCase{"page_on_input_posts_to_the_root",
                 {"-", "-", "-", "-", "-", "4"},
                 "a=v\n" + Identification,
                 0,
                 "",
                 {},
                 "<form id=f method=post action=/submit><input name=a value=v></form>"
                 "<script>onload=()=>f.submit()</script>",
                 "/tmp"},
        PageCase{"page_on_input_gets_from_the_parent_folder",
                 {"-", "-", "-", "-", "-", "4"},
                 "a=v\n" + Identification,
                 0,
                 "",
                 {},
                 "<form id=f method=get action=../x><input name=a value=v></form>"
                 "<script>onload=()=>f.submit()</script>",
                 "/tmp"},
        PageCase{"page_on_input_follows_a_link_elsewhere",
                 {"-", "-", "-", "-", "-", "4"},
                 "k=v\n" + Identification,
                 0,
                 "",
                 {},
                 "<a id=l href=\"/elsewhere?k=v\">away</a><script>onload=()=>l.click()</script>",
                 "/tmp"},
        // Bytes that are no text are written %XX on standard error too.
        PageCase{"invalid_bytes_on_standard_error",
                 {"/tmp/no-such-\xff.html", "-", "-", "-", "-", "4"},
                 ErrorResult("/tmp/no-such-%FF.html"),
                 0,
                 "formsnare: the page could not be loaded: /tmp/no-such-%FF.html: the address is not valid UTF-8 and "
                 "names no file\n"}),
    [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

}  // namespace
