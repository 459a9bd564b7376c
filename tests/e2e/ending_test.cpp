// Every run ends, on time and with its result, whatever the caller does
// around it, and leaves nothing behind.
#include <gtest/gtest.h>

#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <thread>

#include "e2e/fixture.h"
#include "e2e/harness.h"

namespace {

using namespace std::chrono_literals;

const std::string TimeoutResult =
    "_ACTION_=_WARNING_\n_WARNING_=_TIMEOUT_\n"
    "_WARNING_DETAIL_=No form was submitted within the time allowed.\n" +
    Identification;

// Sends SIGTERM once the program catches it.
void TerminateOnceCaught(pid_t pid) {
  WaitUntil([pid] { return Catches(pid, SIGTERM); }, 10s);
  kill(pid, SIGTERM);
}

// A page that is still coming: the caller's pipe stays open.
RunOptions PageStillComing() {
  RunOptions options;
  options.input = "<!doctype html><form method=post action=/never><input name=a value=1>";
  options.inputStaysOpen = true;
  return options;
}

TEST_F(EndToEnd, SignalWhileThePageIsStillComingGivesTheWarning) {
  RunOptions options = PageStillComing();
  options.timeout = 3s;
  RunResult result = Run(DefaultGeometry("-", {"4"}), TerminateOnceCaught, options);
  EXPECT_EQ(result.output, Warning + Identification);
}

TEST_F(EndToEnd, TimeoutWhileThePageIsStillComingGivesTheTimeoutResult) {
  RunOptions options = PageStillComing();
  options.timeout = 5s;
  RunResult result = Run({"-", "-", "-", "-", "-", "4", "--timeout=2"}, nullptr, options);
  EXPECT_EQ(result.output, TimeoutResult);
}

// A result larger than the pipe, and a caller that does not read it: a
// signal still ends the run, without the whole result (exit status 1).
TEST_F(EndToEnd, SignalWhileTheReaderDoesNotReadEndsTheRun) {
  Folder errors;
  RunOptions options;
  options.output = OutputTo::PipeNotRead;
  options.whenOutputFull = [](pid_t pid) { kill(pid, SIGTERM); };
  options.expectedExitCode = 1;
  options.standardErrorFile = errors.Path() + "/stderr";
  RunResult result = Run(DefaultGeometry(server_->Url("/large-result.html"), {"4"}), nullptr, options);
  EXPECT_LT(result.output.size(), 300000u);
  EXPECT_EQ(ReadWholeFile(options.standardErrorFile),
            "formsnare: Cannot write to standard output: the run was asked to end while the reader was not "
            "reading\n");
}

// Whether the process is the program already, not the test's fork of itself.
bool IsTheProgram(pid_t pid) {
  std::error_code error;
  auto executable = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
  return !error && std::filesystem::equivalent(executable, FormsnarePath(), error);
}

// A signal from the moment the program catches it (before that, no program
// can: the kernel takes the default action), while it is still loading the
// window's libraries: the warning result all the same. The time from exec to
// that moment is a figure of the benchmark.
class EarlySignal : public EndToEnd, public testing::WithParamInterface<int> {};

TEST_P(EarlySignal, GivesTheWarningResult) {
  const auto delay = std::chrono::milliseconds(GetParam());
  RunResult result = Run(DefaultGeometry(server_->Url("/wait.html"), {"4"}), [delay](pid_t pid) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!(IsTheProgram(pid) && Catches(pid, SIGTERM)) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(100us);
    std::this_thread::sleep_for(delay);  // the moment this case is about, not a wait for readiness
    kill(pid, SIGTERM);
  });
  EXPECT_EQ(result.output, Warning + Identification);
}

INSTANTIATE_TEST_SUITE_P(MillisecondsAfterCaught, EarlySignal, testing::Values(0, 3, 20));

// A run in a fresh home and runtime folder leaves both as empty as they were,
// but for the desktop settings' shared file, which the first program of a
// session that reads the settings makes, for all of them.
TEST_F(EndToEnd, RunLeavesNothingInHomeOrRuntimeFolder) {
  Folder home, runtime;
  RunOptions options;
  options.environment = {"HOME=" + home.Path(), "XDG_RUNTIME_DIR=" + runtime.Path(),
                         "XDG_CACHE_HOME=" + home.Path() + "/.cache", "XDG_CONFIG_HOME=" + home.Path() + "/.config",
                         "XDG_DATA_HOME=" + home.Path() + "/.local/share"};
  RunResult result = Run(DefaultGeometry(server_->Url("/post-query.html"), {"4", "2"}), nullptr, options);
  EXPECT_EQ(result.output, "a=1\nb=2\n" + Identification);
  EXPECT_EQ(home.Contents(), std::vector<std::string>{});
  std::vector<std::string> left = runtime.Contents();
  std::erase_if(left, [](const std::string& path) { return path == "dconf" || path == "dconf/user"; });
  EXPECT_EQ(left, std::vector<std::string>{});
}

// Without a runtime folder and without a session bus: the run leaves no
// folder of its own behind (GLib stands ~/.cache in for the runtime folder;
// only the desktop settings' shared file may stay there), and it starts no
// bus on the user's behalf (GLib would run dbus-launch --autolaunch, whose
// bus daemon outlives the run and leaves its records in the home folder).
TEST_F(EndToEnd, RunWithoutRuntimeFolderOrBusLeavesNothingAndStartsNoBus) {
  ASSERT_TRUE(std::filesystem::exists("/usr/bin/dbus-launch")) << "install dbus-x11: without it, this shows nothing";
  Folder home;
  RunOptions options;
  options.environment = {"HOME=" + home.Path(), "XDG_RUNTIME_DIR=", "DBUS_SESSION_BUS_ADDRESS=",
                         "XDG_CACHE_HOME=",     "XDG_CONFIG_HOME=", "XDG_DATA_HOME="};
  RunResult result = Run(DefaultGeometry(server_->Url("/post-query.html"), {"4", "2"}), nullptr, options);
  EXPECT_EQ(result.output, "a=1\nb=2\n" + Identification);
  std::vector<std::string> left = home.Contents();
  std::erase_if(left, [](const std::string& path) {
    return path == ".cache" || path == ".cache/dconf" || path == ".cache/dconf/user";
  });
  EXPECT_EQ(left, std::vector<std::string>{});
}

// Without an accessibility bus (no session bus at all), standard error
// stays as quiet as a dialog tool's.
// Both with no runtime folder and with one that holds no bus (a remote
// login whose session has none).
TEST_F(EndToEnd, CaptureWithoutASessionBusPrintsNothingOnStandardError) {
  for (bool withRuntimeFolder : {false, true}) {
    SCOPED_TRACE(withRuntimeFolder ? "runtime folder without a bus" : "no runtime folder");
    Folder errors;
    Folder runtime;
    RunOptions options;
    options.standardErrorFile = errors.Path() + "/stderr";
    options.environment = {"DBUS_SESSION_BUS_ADDRESS=", "AT_SPI_BUS_ADDRESS=",
                           "XDG_RUNTIME_DIR=" + (withRuntimeFolder ? runtime.Path() : "")};
    RunResult result = Run(DefaultGeometry(server_->Url("/post-query.html"), {"4", "2"}), nullptr, options);
    EXPECT_EQ(result.output, "a=1\nb=2\n" + Identification);
    EXPECT_EQ(ReadWholeFile(options.standardErrorFile), "");
  }
}

// With an accessibility bus, the page's form fields are in the accessible
// tree that a screen reader reads, and the first of them has the focus from
// the start (the page has no autofocus), so that it is announced.
TEST_F(EndToEnd, WithAnAccessibilityBusTheFormFieldsAreExposed) {
  SessionBus bus;
  RunOptions options;
  options.environment = {"DBUS_SESSION_BUS_ADDRESS=" + bus.Address()};
  std::string tree;
  int before = ReadyPages();
  Run(
      DefaultGeometry(server_->Url("/wait.html"), {"4"}),
      [&](pid_t pid) {
        if (WaitForReadyPage(before)) {
          // The page's part of the tree is bound a moment after it has loaded.
          WaitUntil([&] {
            tree = AccessibleTree(display_->Name(), bus);
            return tree.find("entry||1 focused") != std::string::npos;
          });
        }
        kill(pid, SIGTERM);
      },
      options);
  EXPECT_NE(tree.find("document web|wait.html|"), std::string::npos) << tree;
  EXPECT_NE(tree.find("entry||1 focused"), std::string::npos) << tree;
}

}  // namespace
