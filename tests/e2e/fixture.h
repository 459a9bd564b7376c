// The end-to-end tests' shared fixture: one virtual display and one
// loopback test server per test program, and the texts every result ends with.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/results_text.h"
#include "e2e/harness.h"

// Polls until `ready` says yes (true) or the time is up (false).
inline bool WaitUntil(const std::function<bool()>& ready,
                      std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A folder of its own for a run, removed afterwards.
class Folder {
 public:
  Folder()
      : path_(std::filesystem::temp_directory_path() /
              ("formsnare-folder-" + std::to_string(getpid()) + "-" + std::to_string(counter_++))) {
    std::filesystem::create_directories(path_);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
  }
  std::string Path() const { return path_.string(); }
  // Everything in it, folders and files, as paths relative to it.
  std::vector<std::string> Contents() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_))
      found.push_back(std::filesystem::relative(entry.path(), path_).string());
    return found;
  }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

// How many times `part` stands in `text`.
inline size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Whether the process catches `signalNumber` yet (its handler is in place).
inline bool Catches(pid_t pid, int signalNumber) {
  std::istringstream status(ReadWholeFile("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    return (mask >> (signalNumber - 1)) & 1;
  }
  return false;
}

// A session bus of the test's own, for a screen reader's accessibility bus.
// The bus it starts (at-spi-bus-launcher) puts its socket in the runtime
// folder it inherits: the bus's own folder, so that a test running at the
// same time, whose launcher knows no display either, has another one.
class SessionBus {
 public:
  SessionBus()
      : daemon_({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + Address()},
                {"XDG_RUNTIME_DIR=" + folder_.Path()}) {
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(folder_.Path() + "/socket"); }));
  }
  std::string Address() const { return "unix:path=" + folder_.Path() + "/socket"; }

 private:
  Folder folder_;
  BackgroundProcess daemon_;
};

inline const std::string Title = "Form Snare - by Vandrel";
// The title of a form the program builds itself (--field, --schema).
inline const std::string FormTitle = "Formsnare";

// The accessible tree as a screen reader on `bus` finds it on `display`,
// one node a line (accessible_tree.py says how).
inline std::string AccessibleTree(const std::string& display, const SessionBus& bus,
                                  const std::vector<std::string>& environment = {}) {
  RunOptions reader;
  reader.display = display;
  reader.environment = environment;
  reader.environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus.Address());
  return RunCommand({FORMSNARE_PYTHON, FORMSNARE_E2E_DIR "/accessible_tree.py"}, reader).output;
}

class EndToEnd : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = std::make_unique<VirtualDisplay>(1920, 1080);
    server_ = std::make_unique<TestServer>();
  }
  static void TearDownTestSuite() {
    server_.reset();
    display_.reset();
  }

  // Runs the program on the display; parameters 2 to 7 follow the URL.
  static RunResult Run(const std::vector<std::string>& parameters, std::function<void(pid_t)> whileRunning = nullptr,
                       RunOptions options = {}) {
    if (options.display.empty()) options.display = display_->Name();
    options.whileRunning = std::move(whileRunning);
    RunResult result = RunFormsnare(parameters, options);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, options.expectedExitCode);
    EXPECT_EQ(result.helpersLeft, 0) << "WebKit helper processes outlived the run";
    return result;
  }

  // Pages tell the tests what they have reached by asking the server for a
  // path (a request, not a navigation): wait.html and the like ask for
  // /ready once loaded, typed.html for /focused once its first field has
  // the keyboard focus. How many such reports have arrived, and waiting for
  // one more.
  static int Reports(const std::string& path) {
    int count = 0;
    for (const auto& request : server_->Requests())
      if (request.rfind("GET " + path + " ", 0) == 0) ++count;
    return count;
  }
  static bool WaitForReport(const std::string& path, int before,
                            std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
    return WaitUntil([&] { return Reports(path) > before; }, timeout);
  }
  static int ReadyPages() { return Reports("/ready"); }
  static bool WaitForReadyPage(int before) { return WaitForReport("/ready", before); }

  // Gives the window the focus and clicks into its page, near the top left.
  static void ClickInPage(unsigned long window, int button) {
    Xdotool(display_->Name(), "windowfocus --sync " + std::to_string(window));
    Xdotool(display_->Name(),
            "mousemove --window " + std::to_string(window) + " 60 40 click " + std::to_string(button));
  }

  static inline std::unique_ptr<VirtualDisplay> display_;
  static inline std::unique_ptr<TestServer> server_;
};

// Under a window manager, as a user's desktop has one.
class UnderWindowManager : public EndToEnd {
 protected:
  static void SetUpTestSuite() {
    EndToEnd::SetUpTestSuite();
    windowManager_ = std::make_unique<BackgroundProcess>(std::vector<std::string>{"openbox"},
                                                         std::vector<std::string>{"DISPLAY=" + display_->Name()});
    EXPECT_TRUE(WaitUntil([] { return WindowManagerRuns(display_->Name()); })) << "openbox did not start";
  }
  static void TearDownTestSuite() {
    windowManager_.reset();
    EndToEnd::TearDownTestSuite();
  }

  // Waits for the window titled `title`, gives it the keyboard and sends
  // each xdotool command in turn; the window, or 0 when it never came.
  static unsigned long TypeInto(const std::string& title, const std::vector<std::string>& keys) {
    const unsigned long window = WaitForWindow(display_->Name(), title, std::chrono::seconds(10));
    EXPECT_NE(window, 0u) << "no window " << title;
    if (window == 0) return 0;
    Xdotool(display_->Name(), "windowfocus --sync " + std::to_string(window));
    for (const std::string& command : keys) Xdotool(display_->Name(), command);
    return window;
  }

  static inline std::unique_ptr<BackgroundProcess> windowManager_;
};
