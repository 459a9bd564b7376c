// Runs shown by the resident engine (formsnare --serve) of their display:
// the same bytes as a run that starts itself; a caller killed, an engine's
// run process killed, two runs at once; and the runs it leaves to start
// themselves (another display, another language).
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sstream>

#include "e2e/fixture.h"
#include "e2e/served_mode.h"

namespace {

using namespace std::chrono_literals;

bool Alive(pid_t pid) { return kill(pid, 0) == 0; }

// Whether the process has ended (gone, or a zombie its parent has not
// waited for yet).
bool Ended(pid_t pid) {
  const std::string stat = ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close == std::string::npos || stat.compare(close + 2, 1, "Z") == 0;
}

class ServedRun : public UnderWindowManager {
 protected:
  static void SetUpTestSuite() {
    UnderWindowManager::SetUpTestSuite();
    runtime_ = std::make_unique<Folder>();
    otherRuntime_ = std::make_unique<Folder>();
    engine_ = std::make_unique<ResidentEngine>(display_->Name(), runtime_->Path());
    ASSERT_TRUE(engine_->AwaitReadySpare()) << engine_->Log();
  }
  static void TearDownTestSuite() {
    engine_.reset();
    otherRuntime_.reset();
    runtime_.reset();
    UnderWindowManager::TearDownTestSuite();
  }
  void TearDown() override {
    // The next test finds a spare ready, whatever this one left.
    if (spareTaken_) {
      EXPECT_TRUE(engine_->AwaitReadySpare()) << engine_->Log();
    }
    spareTaken_ = false;
  }

  // A run the engine serves (its display, its runtime folder); or, `cold`,
  // one in a runtime folder without an engine.
  static RunOptions In(bool cold, RunOptions options = {}) {
    options.environment.push_back("XDG_RUNTIME_DIR=" + (cold ? otherRuntime_ : runtime_)->Path());
    return options;
  }

  // The process that owns the window (_NET_WM_PID), as xdotool reads it.
  static pid_t WindowProcess(unsigned long window, const std::string& display = display_->Name()) {
    RunOptions options;
    options.display = display;
    const std::string pid = RunCommand({"xdotool", "getwindowpid", std::to_string(window)}, options).output;
    return pid.empty() ? -1 : std::stoi(pid);
  }

  // The process of the engine's that shows the run's window (not the run's
  // own), with the processes below it then.
  struct Shown {
    pid_t process = -1;
    std::set<pid_t> helpers;
  };
  static Shown ShownByTheEngine(pid_t run) {
    Shown shown;
    const unsigned long window = WaitForWindow(display_->Name(), FormTitle, 10s);
    EXPECT_NE(window, 0u);
    if (!window) return shown;
    shown.process = WindowProcess(window);
    EXPECT_NE(shown.process, run);
    shown.helpers = Descendants(shown.process);
    return shown;
  }

  static inline std::unique_ptr<Folder> runtime_, otherRuntime_;
  static inline std::unique_ptr<ResidentEngine> engine_;
  bool spareTaken_ = false;
};

struct ServedCase {
  const char* name;
  std::vector<std::string> arguments;  // "SCHEMA": the schema file's path
  std::string title;
  bool waitForFocus;  // a page of the server's says when its field has the focus
  std::vector<std::string> keys;
  std::string output;
  int exitCode;
};

class ServedLikeCold : public ServedRun, public testing::WithParamInterface<ServedCase> {};

// The same call, served and started cold, typed the same: the same bytes on
// standard output and standard error, the same exit status; and the served
// one's window is the engine's process's, the cold one's its own.
TEST_P(ServedLikeCold, PrintsWhatAColdRunPrints) {
  const ServedCase& test = GetParam();
  Folder files;
  files.Write("schema.json", R"({"type": "object", "properties": {"n": {"type": "integer", "title": "N"}, "tags":)"
                             R"( {"type": "array", "items": {"type": "string"}}}, "required": ["n"]})");
  std::vector<std::string> arguments;
  for (const std::string& argument : test.arguments)
    arguments.push_back(argument == "SCHEMA" ? "--schema=" + files.Path() + "/schema.json"
                        : argument == "PAGE" ? server_->Url("/typed.html")
                                             : argument);
  for (const bool cold : {false, true}) {
    SCOPED_TRACE(cold ? "cold" : "served");
    RunOptions options = In(cold);
    options.expectedExitCode = test.exitCode;
    options.standardErrorFile = files.Path() + (cold ? "/cold.err" : "/served.err");
    options.workingDirectory = files.Path();
    pid_t shownBy = -1;
    const int focused = Reports("/focused");
    const RunResult result = Run(
        arguments,
        [&](pid_t run) {
          const unsigned long window = WaitForWindow(display_->Name(), test.title, 10s);
          ASSERT_NE(window, 0u);
          shownBy = WindowProcess(window);
          EXPECT_EQ(shownBy == run, cold) << "window of " << shownBy << ", run " << run;
          Xdotool(display_->Name(), "windowfocus --sync " + std::to_string(window));
          if (test.waitForFocus) {
            ASSERT_TRUE(WaitForReport("/focused", focused));
          }
          for (const std::string& keys : test.keys) Xdotool(display_->Name(), keys);
        },
        options);
    if (!cold) spareTaken_ = true;
    std::string expected = test.output;
    for (size_t at; (at = expected.find("FOLDER")) != std::string::npos;) expected.replace(at, 6, files.Path());
    EXPECT_EQ(result.output, expected);
    EXPECT_EQ(ReadWholeFile(options.standardErrorFile), "");
    // The engine's run process is gone with the run, its helpers too.
    EXPECT_TRUE(WaitUntil([&] { return !Alive(shownBy); }));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ServedLikeCold,
    testing::Values(ServedCase{"field_form",
                               {"--field=name", "--field=city:combo", "--option=Paris", "--option=Rome"},
                               FormTitle,
                               false,
                               {"type --delay 20 'Ada Lovelace'", "key Tab", "type --delay 20 'Bonn'", "key Return"},
                               "name='Ada Lovelace'\ncity='Bonn'\n",
                               0},
                    ServedCase{"page_of_the_server",
                               {"PAGE", "400", "300", "-", "-", "4"},
                               Title,
                               true,
                               // (ASCII: xdotool types any other letter by remapping a key for a
                               // moment, which a slow build's served window can miss.)
                               {"type --delay 20 'a=b&c'", "key Tab", "type --delay 20 'x y%'", "key Tab Return"},
                               "one=a%3Db%26c\ntwo=x+y%25\ngo=1\n" + Identification,
                               0},
                    ServedCase{"schema_form",
                               {"SCHEMA", "--json"},
                               FormTitle,
                               false,
                               {"type 42", "key Return"},
                               "{\n  \"status\": \"submitted\",\n  \"url\": \"file://FOLDER/\",\n  \"fields\": [\n"
                               "    {\"name\": \"n\", \"value\": \"42\"}\n  ],\n  \"values\": {\n    \"n\": 42\n  },\n"
                               "  \"program\": \"Formsnare\"\n}\n",
                               0},
                    ServedCase{"form_cancelled",
                               {"--field=name", "--exit-status"},
                               FormTitle,
                               false,
                               {"key Escape"},
                               "_ACTION_='_WARNING_'\n_WARNING_='_WINDOW_CLOSED_'\n"
                               "_WARNING_DETAIL_='The window was closed before a form was submitted.'\n",
                               1}),
    [](const testing::TestParamInfo<ServedCase>& info) { return std::string(info.param.name); });

// A caller killed while its form is shown: the window closes, the engine's
// run process and its helpers end, and nothing reaches the caller's output.
TEST_F(ServedRun, ACallerKilledLeavesNothing) {
  Shown shown;
  RunOptions options = In(false);
  options.expectedExitCode = -1;
  const RunResult result = Run(
      {"--field=name"},
      [&](pid_t run) {
        shown = ShownByTheEngine(run);
        kill(run, SIGKILL);
      },
      options);
  spareTaken_ = true;
  EXPECT_EQ(result.output, "");
  EXPECT_TRUE(WaitUntil([&] { return !Alive(shown.process); }));
  EXPECT_FALSE(shown.helpers.empty()) << "the page engine's processes were not found";
  for (const pid_t helper : shown.helpers) EXPECT_TRUE(WaitUntil([&] { return !Alive(helper); })) << helper;
  EXPECT_EQ(WaitForWindow(display_->Name(), FormTitle, 0ms), 0u);
}

// The engine's run process killed while its form is shown: the run ends
// with the error result and the reason, and its helpers end.
TEST_F(ServedRun, AnEngineKilledEndsTheRunWithTheErrorResult) {
  Shown shown;
  Folder files;
  RunOptions options = In(false);
  options.expectedExitCode = 4;
  options.standardErrorFile = files.Path() + "/err";
  const RunResult result = Run(
      {"--field=name"},
      [&](pid_t run) {
        shown = ShownByTheEngine(run);
        if (shown.process > 0) kill(shown.process, SIGKILL);
      },
      options);
  spareTaken_ = true;
  // As a run that cannot start its window ends: the reason on standard error.
  EXPECT_EQ(result.output, "_ACTION_='_ERROR_'\n_ERROR_='_URL_NOT_FOUND_'\n_ERROR_DETAIL_=''\n");
  EXPECT_EQ(ReadWholeFile(options.standardErrorFile), "formsnare: the resident engine ended before the run did\n");
  EXPECT_FALSE(shown.helpers.empty()) << "the page engine's processes were not found";
  for (const pid_t helper : shown.helpers) EXPECT_TRUE(WaitUntil([&] { return !Alive(helper); })) << helper;
}

// Two runs at once: two windows, each of a process of its own with a page
// process of its own, each with its own result.
TEST_F(ServedRun, TwoRunsAtOnceEachHaveTheirOwn) {
  std::promise<pid_t> firstShownBy;
  std::promise<void> secondDone;
  auto first = std::async(std::launch::async, [&] {
    return Run(
        {"--field=a", "--title=first"},
        [&](pid_t run) {
          const unsigned long window = WaitForWindow(display_->Name(), "first", 10s);
          const pid_t shownBy = window ? WindowProcess(window) : -1;
          EXPECT_NE(shownBy, run);
          firstShownBy.set_value(shownBy);
          // Typed once the second is done: both are shown at once.
          secondDone.get_future().wait();
          Xdotool(display_->Name(), "windowactivate --sync " + std::to_string(window));
          Xdotool(display_->Name(), "type --delay 20 one");
          Xdotool(display_->Name(), "key Return");
        },
        In(false));
  });
  const pid_t firstProcess = firstShownBy.get_future().get();
  ASSERT_TRUE(engine_->AwaitReadySpare()) << "no spare after the first run";
  pid_t secondProcess = -1;
  const RunResult second = Run(
      {"--field=b", "--title=second"},
      [&](pid_t run) {
        const unsigned long window = WaitForWindow(display_->Name(), "second", 10s);
        ASSERT_NE(window, 0u);
        secondProcess = WindowProcess(window);
        EXPECT_NE(secondProcess, run);
        EXPECT_NE(secondProcess, firstProcess);
        std::set<pid_t> pages;
        for (const pid_t process : {firstProcess, secondProcess})
          for (const pid_t helper : Descendants(process))
            if (ReadWholeFile("/proc/" + std::to_string(helper) + "/comm") == "WebKitWebProces\n") pages.insert(helper);
        EXPECT_GE(pages.size(), 2u) << "one page process for two runs";
        Xdotool(display_->Name(), "windowactivate --sync " + std::to_string(window));
        Xdotool(display_->Name(), "type --delay 20 two");
        Xdotool(display_->Name(), "key Return");
      },
      In(false));
  secondDone.set_value();
  EXPECT_EQ(second.output, "b='two'\n");
  EXPECT_EQ(first.get().output, "a='one'\n");
  spareTaken_ = true;
}

// An engine that takes no run (hung, or still starting): the run waits a
// moment, starts itself, and its caller's read of the output ends with it
// (nothing of the run is left waiting in the engine's socket).
TEST_F(ServedRun, AnEngineThatNeverAnswersLeavesTheRunToItself) {
  Folder runtime;
  std::filesystem::create_directory(runtime.Path() + "/formsnare");
  std::filesystem::permissions(runtime.Path() + "/formsnare", std::filesystem::perms::owner_all);
  std::string display = display_->Name();
  display.replace(display.find(':'), 1, "%3A");
  const int hung = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = runtime.Path() + "/formsnare/engine-x11-" + display;
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(bind(hung, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(hung, 4), 0);  // and never accepts
  RunOptions options;
  options.environment = {"XDG_RUNTIME_DIR=" + runtime.Path()};
  options.expectedExitCode = 5;
  const RunResult result = Run(
      {"--field=name", "--timeout=2"},
      [&](pid_t run) {
        const unsigned long window = WaitForWindow(display_->Name(), FormTitle, 10s);
        ASSERT_NE(window, 0u);
        EXPECT_EQ(WindowProcess(window), run);
      },
      options);
  EXPECT_EQ(result.output,
            "_ACTION_='_WARNING_'\n_WARNING_='_TIMEOUT_'\n"
            "_WARNING_DETAIL_='No form was submitted within the time allowed.'\n");
  close(hung);
}

// An engine whose display is gone (its spares cannot start) ends, saying
// why, instead of trying for ever; its socket goes with it.
TEST_F(ServedRun, AnEngineWhoseDisplayIsGoneEnds) {
  // (Of a number no other test's display takes once this one is gone: its
  // spares would start there.)
  const std::string number = ":" + std::to_string(5000 + getpid() % 1000);
  auto display = std::make_unique<VirtualDisplay>(
      std::vector<std::string>{"Xvfb", number, "-screen", "0", "640x480x24", "-nolisten", "tcp"});
  Folder runtime;
  ResidentEngine engine(display->Name(), runtime.Path());
  ASSERT_TRUE(engine.AwaitReadySpare()) << engine.Log();
  display.reset();
  EXPECT_TRUE(WaitUntil([&] { return Ended(engine.Pid()); }, 60s)) << engine.Log();
  EXPECT_NE(engine.Log().find("the resident engine ends: its spare processes keep failing to start"), std::string::npos)
      << engine.Log();
  EXPECT_TRUE(std::filesystem::is_empty(runtime.Path() + "/formsnare"));
}

// In the suite's served round, a run the engine can take is served, and
// one it leaves to itself is not: the round is no cold one under another
// name.
TEST_F(EndToEnd, ServedRoundServesTheRunsTheEngineTakes) {
  if (!ServedMode()) GTEST_SKIP() << "the suite's cold round (FORMSNARE_E2E_ENGINE is not 1)";
  RunOptions options;
  options.expectedExitCode = 5;
  EXPECT_TRUE(Run({"--field=name", "--timeout=1"}, nullptr, options).served);
  options.environment = {"LANGUAGE=de"};
  EXPECT_FALSE(Run({"--field=name", "--timeout=1"}, nullptr, options).served);
}

struct ColdCase {
  const char* name;
  std::vector<std::string> environment;
  bool otherDisplay;
  bool localPage;  // a page file instead of the form
};

class LeftCold : public ServedRun, public testing::WithParamInterface<ColdCase> {};

// A run the engine cannot show as the run would (another display, another
// language or time zone, a local page) starts itself, with its result.
TEST_P(LeftCold, StartsItself) {
  const ColdCase& test = GetParam();
  std::unique_ptr<VirtualDisplay> other;
  if (test.otherDisplay) other = std::make_unique<VirtualDisplay>(800, 600);
  const std::string display = other ? other->Name() : display_->Name();
  RunOptions options = In(false);
  options.display = display;
  options.environment.insert(options.environment.end(), test.environment.begin(), test.environment.end());
  Folder page;
  page.Write("page.html", "<form><input name=a></form>");
  options.expectedExitCode = test.localPage ? 0 : 5;  // (a page's run tells no outcome by its status)
  const RunResult result = Run(
      test.localPage ? std::vector<std::string>{page.Path() + "/page.html", "--timeout=3"}
                     : std::vector<std::string>{"--field=name", "--fill=name=Ada", "--timeout=3"},
      [&](pid_t run) {
        const unsigned long window = WaitForWindow(display, test.localPage ? Title : FormTitle, 10s);
        ASSERT_NE(window, 0u);
        EXPECT_EQ(WindowProcess(window, display), run);
      },
      options);
  EXPECT_EQ(result.output, test.localPage
                               ? "%let _ACTION_ = %nrstr(_WARNING_);\n%let _WARNING_ = %nrstr(_TIMEOUT_);\n"
                                 "%let _WARNING_DETAIL_ = %nrstr(No form was submitted within the time allowed.);\n"
                                 "%let _PROGRAM_ = %nrstr(Formsnare);\n%let _AUTHOR_ = %nrstr(Vandrel);\n"
                                 "%let _WEBSITE_ = %nrstr(formsnare.example);\n"
                               : "_ACTION_='_WARNING_'\n_WARNING_='_TIMEOUT_'\n"
                                 "_WARNING_DETAIL_='No form was submitted within the time allowed.'\n");
}

INSTANTIATE_TEST_SUITE_P(Runs, LeftCold,
                         testing::Values(ColdCase{"another_display", {}, true, false},
                                         ColdCase{"another_language", {"LANGUAGE=de"}, false, false},
                                         ColdCase{"another_time_zone", {"TZ=Asia/Tokyo"}, false, false},
                                         ColdCase{"a_local_page", {}, false, true}),
                         [](const testing::TestParamInfo<ColdCase>& info) { return std::string(info.param.name); });

}  // namespace
