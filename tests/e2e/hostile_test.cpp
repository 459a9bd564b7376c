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


// "a=1&b=2" as format 4 prints it, with the identification entries.
std::string BodyAsPlainResult(const std::string& body) {
  std::string lines = body;
  for (char& c : lines)
    if (c == '&') c = '\n';
  return lines + "\n" + Identification;
}

TEST_F(EndToEnd, ForgedFormDataAndPageScriptsCannotReachTheCapture) {
  RunResult result = Run(DefaultGeometry(server_->Url("/forged-formdata.html"), {"4"}));
  EXPECT_EQ(result.output, "a=1\n" + Identification);
  EXPECT_FALSE(server_->Received("/real-post"));
}

// The body Formsnare captures is the body the browser engine sends: the
// same page is let through once by a plain WebKit browser, and the server
// keeps what it received.
struct SentCase {
  const char* name;
  const char* page;
};

class AsTheBrowserSendsIt : public EndToEnd, public testing::WithParamInterface<SentCase> {};

TEST_P(AsTheBrowserSendsIt, SubmissionIsCapturedExactly) {
  const std::string page = GetParam().page;
  RunOptions clientOptions;
  clientOptions.display = display_->Name();
  clientOptions.timeout = 60s;
  int postsBefore = server_->PostCount();
  RunResult client = RunCommand({FORMSNARE_POST_CLIENT, server_->Url(page)}, clientOptions);
  ASSERT_EQ(client.exitCode, 0);
  ASSERT_EQ(server_->PostCount(), postsBefore + 1);
  std::string sent = server_->PostBody(server_->PostCount());

  RunOptions options;
  options.timeout = 60s;
  RunResult result = Run(DefaultGeometry(server_->Url(page), {"4", "2"}), nullptr, options);
  EXPECT_TRUE(result.output == BodyAsPlainResult(sent))
      << "captured " << result.output.substr(0, 200) << "\nthe browser sent " << sent.substr(0, 200);
  EXPECT_EQ(server_->PostCount(), postsBefore + 1) << "the capture reached the server";
  std::printf("[ figures  ] %s: body %zu bytes, run %.2f s, peak memory of the program %ld KiB\n",
              page.c_str(), sent.size(), result.seconds, result.peakMemoryKb);
}

INSTANTIATE_TEST_SUITE_P(Pages, AsTheBrowserSendsIt,
                         testing::Values(SentCase{"ten_MiB_textarea", "/big-textarea.html"},
                                         SentCase{"hundred_thousand_fields", "/many-fields.html"},
                                         // The second submission replaces the first, as in any browser.
                                         SentCase{"submitted_twice_in_one_event", "/twice.html"},
                                         SentCase{"accept_charset_legacy_on_a_utf8_page", "/accept-charset-legacy.html"},
                                         SentCase{"accept_charset_multibyte_on_a_utf8_page",
                                                  "/accept-charset-multibyte.html"},
                                         SentCase{"page_listener_adds_and_stops_propagation", "/formdata-listeners.html"},
                                         SentCase{"page_listener_further_up_adds", "/formdata-bubbling.html"}),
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
  RunResult result = Run({server_->Url("/dialogs.html"), "400", "300", "-", "-", "4"}, [](pid_t) {
    unsigned long window = WaitForWindow(display_->Name(), Title, 10s);
    ASSERT_NE(window, 0u);
    Xdotool(display_->Name(), "windowfocus --sync " + std::to_string(window));
    // Accept the alert, the confirmation and the prompt's offered answer:
    // Return, as a user would, until the page has been captured.
    for (int press = 0; press < 40 && WaitForWindow(display_->Name(), Title, 0ms) != 0; ++press) {
      std::this_thread::sleep_for(400ms);
      Xdotool(display_->Name(), "key Return");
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
    for (const char* cache : {"cache/fontconfig/", "cache/dconf/", "cache/mesa_shader_cache/", "cache/gstreamer-1.0/",
                              "cache/.flatpak/"})
      libraryCache = libraryCache || file.rfind(cache, 0) == 0;
    if (!libraryCache) written.push_back(file);
  }
  EXPECT_TRUE(written.empty()) << "written: " << testing::PrintToString(written);
  std::filesystem::remove_all(home);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, NothingOnDisk,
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
  options.standardErrorFile =
      std::filesystem::temp_directory_path() / ("formsnare-stderr-" + std::to_string(getpid()));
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
                             case OutputTo::FullDevice: return std::string("full_device");
                             case OutputTo::Nowhere: return std::string("closed");
                             default: return std::string("pipe_closed_by_the_caller");
                           }
                         });

}  // namespace
