// Hostile and broken pages, failing processes and failing output: whatever
// the page or the machine does, the caller gets one well-formed result (or
// an error shown the way the program shows errors), nothing is sent, nothing
// is written to disk, and the run ends.

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e/fixture.h"
#include "e2e/harness.h"

namespace {

using namespace std::chrono_literals;

// What format 4 prints for a submission: the body's pairs, then the
// query's ("a=1&b=2" as lines), with the identification entries.
std::string AsPlainResult(const std::string& body, const std::string& query = "") {
  std::string lines;
  for (const std::string& part : {body, query}) {
    if (part.empty()) continue;
    std::string piece = part;
    for (char& c : piece)
      if (c == '&') c = '\n';
    lines += piece + "\n";
  }
  return lines + Identification;
}

TEST_F(EndToEnd, ForgedFormDataAndPageScriptsCannotReachTheCapture) {
  RunResult result = Run(DefaultGeometry(server_->Url("/forged-formdata.html"), {"4"}));
  EXPECT_EQ(result.output, "a=1\n" + Identification);
  EXPECT_FALSE(server_->Received("/real-post"));
}

// What Formsnare captures is what the browser engine sends: the same page
// is let through once by a plain WebKit browser, and the server keeps what
// it received. The pages cover the engine's encodings (pages in legacy
// encodings, a form's accept-charset) and the ways a form's entries are
// made (formdata listeners, submitters, image buttons, form association).
struct SentCase {
  const char* name;
  const char* page;
  // What Formsnare prints, where it is more than the sent pairs as lines:
  // multipart and text/plain forms (the server has the raw body), and
  // repeated names (the format numbers them). The test checks `sent` too.
  const char* printed = nullptr;
  const char* sent = nullptr;
};

class AsTheBrowserSendsIt : public EndToEnd, public testing::WithParamInterface<SentCase> {};

TEST_P(AsTheBrowserSendsIt, SubmissionIsCapturedExactly) {
  const std::string page = GetParam().page;
  RunOptions clientOptions;
  clientOptions.display = display_->Name();
  clientOptions.timeout = 60s;
  const int postsBefore = server_->PostCount();
  RunResult client = RunCommand({FORMSNARE_POST_CLIENT, server_->Url(page)}, clientOptions);
  ASSERT_EQ(client.exitCode, 0);
  // The submission is the browser's last request: "METHOD /path?query length".
  const std::string request = server_->Requests().back();
  const bool posted = request.rfind("POST ", 0) == 0;
  ASSERT_EQ(server_->PostCount(), postsBefore + (posted ? 1 : 0));
  const std::string target = request.substr(request.find(' ') + 1, request.rfind(' ') - request.find(' ') - 1);
  const std::string query = target.find('?') == std::string::npos ? "" : target.substr(target.find('?') + 1);
  const std::string sent = posted ? server_->PostBody(server_->PostCount()) : "";

  RunOptions options;
  options.timeout = 60s;
  const int postsBeforeCapture = server_->PostCount();
  const size_t requestsBeforeCapture = server_->Requests().size();
  RunResult result = Run(DefaultGeometry(server_->Url(page), {"4"}), nullptr, options);
  if (GetParam().sent) {
    EXPECT_EQ(sent, GetParam().sent);
  }
  const std::string expected =
      GetParam().printed ? std::string(GetParam().printed) + Identification : AsPlainResult(sent, query);
  EXPECT_TRUE(result.output == expected) << "captured " << result.output.substr(0, 300) << "\nthe browser sent "
                                         << sent.substr(0, 300) << "\nto " << target;
  EXPECT_EQ(server_->PostCount(), postsBeforeCapture) << "the capture reached the server";
  EXPECT_EQ(server_->Requests().size(), requestsBeforeCapture + 1) << "only the page itself is loaded";
  if (sent.size() > 100000)
    std::printf("[ figures  ] %s: body %zu bytes, run %.2f s, peak memory of the program %ld KiB\n", page.c_str(),
                sent.size(), result.seconds, result.peakMemoryKb);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, AsTheBrowserSendsIt,
    testing::Values(
        SentCase{"ten_MiB_textarea", "/big-textarea.html"}, SentCase{"hundred_thousand_fields", "/many-fields.html"},
        // The second submission replaces the first, as in any browser.
        SentCase{"submitted_twice_in_one_event", "/twice.html"},
        SentCase{"accept_charset_legacy_on_a_utf8_page", "/accept-charset-legacy.html"},
        SentCase{"accept_charset_multibyte_on_a_utf8_page", "/accept-charset-multibyte.html"},
        SentCase{"accept_charset_with_a_tab", "/accept-charset-tab.html", nullptr,
                 "a=%C3%A9%E2%82%AC"},  // UTF-8: the engine splits no label at a tab
        SentCase{"page_listener_adds_and_stops_propagation", "/formdata-listeners.html"},
        SentCase{"page_listener_further_up_adds", "/formdata-bubbling.html"},
        SentCase{"iso_2022_jp_page", "/sent-iso-2022-jp.html"},
        SentCase{"gb18030_accept_charset", "/sent-gb18030-accept-charset.html"},
        SentCase{"big5_page", "/sent-big5.html"}, SentCase{"shift_jis_page", "/sent-shift-jis.html"},
        SentCase{"euc_jp_page", "/sent-euc-jp.html"}, SentCase{"euc_kr_page", "/sent-euc-kr.html"},
        SentCase{"iso_8859_2_page", "/sent-iso-8859-2.html"},
        SentCase{"windows_1252_page_high_bytes", "/sent-windows-1252-high.html"},
        SentCase{"utf_16_page", "/sent-utf-16.html"},
        SentCase{"accept_charset_naming_the_replacement_encoding_first", "/sent-replacement-accept-charset.html"},
        SentCase{"formdata_listeners_edit_and_stop", "/sent-formdata-edited-and-stopped.html"},
        SentCase{"submitter_with_value_and_formaction", "/sent-submitter-with-formaction.html"},
        SentCase{"image_button", "/sent-image-button.html"},
        SentCase{"select_multiple_checkboxes_radios", "/sent-choices.html",
                 "s=one\ns0=2\ns1=one\ns2=3\nc=on\nd=dv\nr=b\n", "s=one&s=3&c=on&d=dv&r=b"},
        SentCase{"dirname", "/sent-dirname.html"}, SentCase{"form_attribute", "/sent-form-attribute.html"},
        SentCase{"get_replaces_the_action_query", "/sent-get-replaces-query.html"},
        SentCase{"form_in_a_shadow_root", "/sent-shadow-root-form.html"},
        SentCase{"multipart_with_a_file_input", "/sent-multipart.html", "a=x+y\nf=\nt=l1%0D%0Al2\nq%22=%C3%A9\n"},
        SentCase{"text_plain", "/sent-text-plain.html", "a=x+y\nb=%C3%A9%3D1\n"},
        // Files the page made (a drop zone's), several in one
        // input, one empty, one added by a listener: their names.
        SentCase{"multipart_with_files_set_by_the_page", "/sent-multipart-page-files.html",
                 "a=1\nup=a.txt\nup0=3\nup1=a.txt\nup2=empty.bin\nup3=b%C3%A9.dat\nnone=\n"
                 "one=one.txt\nextra=added.txt\n"}),
    [](const testing::TestParamInfo<SentCase>& info) { return std::string(info.param.name); });

TEST_F(EndToEnd, TypedTextIsCapturedExactly) {
  int focused = Reports("/focused");
  RunResult result = Run({server_->Url("/typed.html"), "400", "300", "-", "-", "4"}, [focused](pid_t) {
    unsigned long window = WaitForWindow(display_->Name(), Title, 10s);
    ASSERT_NE(window, 0u);
    Xdotool(display_->Name(), "windowfocus --sync " + std::to_string(window));
    // The engine gives the autofocus field the caret only once the page has
    // the focus; keys typed before that go to the page's body and are lost,
    // in any browser. The page says when its field has the focus.
    ASSERT_TRUE(WaitForReport("/focused", focused));
    Xdotool(display_->Name(), "type --delay 30 'a=b&c%d+e f'");
    Xdotool(display_->Name(), "key Tab");
    Xdotool(display_->Name(), "type --delay 30 'caf\xc3\xa9 \xe2\x82\xac x'");
    Xdotool(display_->Name(), "key Return");
    Xdotool(display_->Name(), "type --delay 30 'y'");
    Xdotool(display_->Name(), "key Tab Return");
  });
  EXPECT_EQ(result.output, "one=a%3Db%26c%25d%2Be+f\ntwo=caf%C3%A9+%E2%82%AC+x%0D%0Ay\ngo=1\n" + Identification);
  EXPECT_FALSE(server_->Received("/typed"));
}

// A file with content that the page adds where the window's script does not
// see it (its listener stops the event, and another form's entries come to
// their end right after) cannot be read: the run ends with the error result
// instead of crashing, and nothing is sent. A listener the page adds while
// the event is under way comes too late to add one.
struct LateFileCase {
  const char* name;
  const char* page;
  std::string printed;  // empty: the error result
};

class FileContent : public EndToEnd, public testing::WithParamInterface<LateFileCase> {};

TEST_P(FileContent, NeverReachesTheReader) {
  const int postsBefore = server_->PostCount();
  RunResult result = Run(DefaultGeometry(server_->Url(GetParam().page), {"4"}));
  const std::string expected =
      GetParam().printed.empty()
          ? "_ACTION_=_ERROR_\n_ERROR_=_URL_NOT_FOUND_\n_ERROR_DETAIL_=" + server_->Url("/sent") + "\n" + Identification
          : GetParam().printed + Identification;
  EXPECT_EQ(result.output, expected);
  EXPECT_EQ(server_->PostCount(), postsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, FileContent,
    testing::Values(LateFileCase{"added_by_a_listener_that_stops_the_event", "/files-added-and-stopped.html", ""},
                    LateFileCase{"stopped_then_another_forms_entries", "/files-stopped-then-other-form.html", ""},
                    LateFileCase{"added_by_a_listener_added_meanwhile", "/files-added-late.html", "a=1\n"}),
    [](const testing::TestParamInfo<LateFileCase>& info) { return std::string(info.param.name); });

struct KilledHelper {
  const char* name;
  const char* process;
};

class KilledHelperProcess : public EndToEnd, public testing::WithParamInterface<KilledHelper> {};

TEST_P(KilledHelperProcess, EndsTheRunWithTheErrorResult) {
  std::string url = server_->Url("/wait.html");
  int ready = ReadyPages();
  RunResult result = Run(DefaultGeometry(url, {"4"}), [ready](pid_t pid) {
    ASSERT_TRUE(WaitForReadyPage(ready));
    auto victims = RunProcessesNamed(pid, GetParam().process);
    ASSERT_EQ(victims.size(), 1u);
    kill(victims[0], SIGKILL);
  });
  EXPECT_EQ(result.output, ErrorResult(url));
}

INSTANTIATE_TEST_SUITE_P(Processes, KilledHelperProcess,
                         testing::Values(KilledHelper{"web", "WebKitWebProcess"},
                                         KilledHelper{"network", "WebKitNetworkProcess"}),
                         [](const testing::TestParamInfo<KilledHelper>& info) { return std::string(info.param.name); });

TEST_F(EndToEnd, UntrustedCertificateIsAnErrorAndThePageNeverLoads) {
  std::string url = server_->SecureUrl("/post-query.html");
  EXPECT_EQ(Run(DefaultGeometry(url, {"4"})).output, ErrorResult(url));
  EXPECT_FALSE(server_->Received("/post-query.html"));
  EXPECT_FALSE(server_->Received("/submit?a=3&c=4"));
}

TEST_F(EndToEnd, ScriptDialogsBehaveAsInABrowser) {
  const std::vector<std::string> steps = {"/dialog/alert", "/dialog/confirm", "/dialog/prompt", "/dialog/done"};
  std::vector<int> before;
  for (const std::string& step : steps) before.push_back(Reports(step));
  RunResult result = Run({server_->Url("/dialogs.html"), "400", "300", "-", "-", "4"}, [&](pid_t) {
    unsigned long window = WaitForWindow(display_->Name(), Title, 10s);
    ASSERT_NE(window, 0u);
    Xdotool(display_->Name(), "windowfocus --sync " + std::to_string(window));
    // Accept the alert, the confirmation and the prompt's offered answer
    // with Return, as a user would. The page announces each dialog before it
    // opens; a Return that came before the dialog was up meets no control and
    // is pressed again when the next announcement does not follow. (A Return
    // more only accepts a dialog sooner.)
    ASSERT_TRUE(WaitForReport(steps[0], before[0]));
    for (size_t step = 1; step < steps.size(); ++step) {
      bool announced = false;
      for (int press = 0; press < 10 && !announced; ++press) {
        Xdotool(display_->Name(), "key Return");
        announced = WaitForReport(steps[step], before[step], 3s);
      }
      ASSERT_TRUE(announced) << steps[step];
    }
  });
  EXPECT_EQ(result.output, "confirmed=true\nanswer=42\n" + Identification);
}

TEST_F(EndToEnd, ClosingWhileAnAlertIsOpenGivesTheWarning) {
  int ready = ReadyPages();
  RunResult result = Run(DefaultGeometry(server_->Url("/alert.html"), {"4"}), [ready](pid_t) {
    unsigned long window = WaitForWindow(display_->Name(), Title, 10s);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitForReadyPage(ready));  // the page opens its alert right after
    RequestWindowClose(display_->Name(), window);
  });
  EXPECT_EQ(result.output, Warning + Identification);
}

// Every file below a folder, as paths relative to it.
std::vector<std::string> FilesBelow(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (!entry.is_directory()) files.push_back(std::filesystem::relative(entry.path(), folder).string());
  return files;
}

struct DiskCase {
  const char* name;
  const char* page;
  std::string expected;
};

class NothingOnDisk : public EndToEnd, public testing::WithParamInterface<DiskCase> {};

TEST_P(NothingOnDisk, DownloadsAndPageDataNeverReachTheDisk) {
  std::filesystem::path home = std::filesystem::temp_directory_path() / ("formsnare-home-" + std::to_string(getpid()));
  std::filesystem::create_directories(home / "Downloads");
  RunOptions options;
  options.environment = {"HOME=" + home.string(), "XDG_DOWNLOAD_DIR=" + (home / "Downloads").string(),
                         "XDG_CACHE_HOME=" + (home / "cache").string(), "XDG_DATA_HOME=" + (home / "data").string(),
                         "XDG_CONFIG_HOME=" + (home / "config").string()};
  std::string url = server_->Url(GetParam().page);
  RunResult result = Run(DefaultGeometry(url, {"4"}), nullptr, options);
  EXPECT_EQ(result.output, GetParam().expected.empty() ? ErrorResult(url) : GetParam().expected);
  // Caches of the system's libraries (fonts, settings, the software GL
  // renderer's shaders, the media framework's plug-in list) hold nothing of
  // the page; anything else would.
  std::vector<std::string> written;
  for (const auto& file : FilesBelow(home)) {
    bool libraryCache = false;
    // (cache/.flatpak/ holds the engine's sandbox record of its process ids.)
    for (const char* cache :
         {"cache/fontconfig/", "cache/dconf/", "cache/mesa_shader_cache/", "cache/gstreamer-1.0/", "cache/.flatpak/"})
      libraryCache = libraryCache || file.rfind(cache, 0) == 0;
    if (!libraryCache) written.push_back(file);
  }
  EXPECT_TRUE(written.empty()) << "written: " << testing::PrintToString(written);
  std::filesystem::remove_all(home);
}

INSTANTIATE_TEST_SUITE_P(Pages, NothingOnDisk,
                         testing::Values(
                             // A download link is a navigation like any other: captured, so never fetched.
                             DiskCase{"download_link", "/download.html", Identification},
                             // A start page that is a download: the download is stopped at once,
                             // and a page that shows nothing ends the run as a failed load.
                             DiskCase{"download_as_start_page", "/download", ""}),
                         [](const testing::TestParamInfo<DiskCase>& info) { return std::string(info.param.name); });

TEST_F(EndToEnd, NavigationLoopIsCapturedAndSendsNothing) {
  RunResult result = Run(DefaultGeometry(server_->Url("/loop.html"), {"4"}));
  EXPECT_EQ(result.output.rfind("n=1\n", 0), 0u) << result.output;
  EXPECT_NE(result.output.find(Identification), std::string::npos);
  for (const auto& request : server_->Requests()) EXPECT_EQ(request.find("/looped"), std::string::npos) << request;
}

// A result that cannot be written ends the run by itself: one line on
// standard error and exit status 1, with no box left waiting for a user
// nobody may be (an unattended caller whose pipe is gone).
class FailingOutput : public EndToEnd, public testing::WithParamInterface<OutputTo> {};

TEST_P(FailingOutput, IsReportedOnStandardErrorAndTheRunEnds) {
  RunOptions options;
  options.output = GetParam();
  options.expectedExitCode = 1;  // the caller did not get the result
  options.standardErrorFile = std::filesystem::temp_directory_path() / ("formsnare-stderr-" + std::to_string(getpid()));
  RunResult result = Run(DefaultGeometry(server_->Url("/post-query.html"), {"4"}), nullptr, options);
  EXPECT_EQ(result.output, "");
  const std::string errors = ReadWholeFile(options.standardErrorFile);
  std::filesystem::remove(options.standardErrorFile);
  // Our own lines on standard error: this one alone.
  EXPECT_EQ(Occurrences(errors, "formsnare: "), 1u) << errors;
  EXPECT_NE(errors.find("formsnare: Cannot write to standard output: "), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(Outputs, FailingOutput,
                         testing::Values(OutputTo::FullDevice, OutputTo::Nowhere, OutputTo::PipeNobodyReads),
                         [](const testing::TestParamInfo<OutputTo>& info) {
                           switch (info.param) {
                             case OutputTo::FullDevice:
                               return std::string("full_device");
                             case OutputTo::Nowhere:
                               return std::string("closed");
                             default:
                               return std::string("pipe_closed_by_the_caller");
                           }
                         });

}  // namespace
