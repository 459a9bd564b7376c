// What a dialog tool's users expect of the window: keys that close it, the
// focus in the form from the start, Tab that stays in the page, zoom, the
// outcome in the exit status, values filled in from the command line, the
// page's own size, and why a page could not be loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <thread>

#include "e2e/fixture.h"
#include "e2e/harness.h"

namespace {

using namespace std::chrono_literals;

class Dialog : public UnderWindowManager {
 protected:
  // Gives the window the keyboard and waits until the page says that its
  // first control has the focus, which the window put there (no autofocus).
  static unsigned long FocusedWindow(int focusedBefore) {
    unsigned long window = WaitForWindow(display_->Name(), Title, 10s);
    if (!window) return 0;
    Xdotool(display_->Name(), "windowfocus --sync " + std::to_string(window));
    return WaitForReport("/focused?one", focusedBefore) ? window : 0;
  }
};

struct CloseKeyCase {
  const char* name;
  std::string keys;
};

class CloseKey : public Dialog, public testing::WithParamInterface<CloseKeyCase> {};

TEST_P(CloseKey, ClosesTheWindowAsItsCloseButtonDoes) {
  int focused = Reports("/focused?one");
  RunResult result = Run(DefaultGeometry(server_->Url("/keys.html"), {"4"}), [&](pid_t) {
    ASSERT_NE(FocusedWindow(focused), 0u);
    Xdotool(display_->Name(), "key " + GetParam().keys);
  });
  EXPECT_EQ(result.output, Warning + Identification);
}

INSTANTIATE_TEST_SUITE_P(Keys, CloseKey,
                         testing::Values(CloseKeyCase{"escape", "Escape"}, CloseKeyCase{"ctrl_w", "ctrl+w"}),
                         [](const testing::TestParamInfo<CloseKeyCase>& info) { return std::string(info.param.name); });

// A page that takes Escape for itself (its keydown's default prevented)
// keeps the window: what is typed afterwards is submitted.
TEST_F(Dialog, PageThatTakesEscapeKeepsTheWindow) {
  int focused = Reports("/focused?one"), kept = Reports("/escape-kept"), typed = Reports("/typed");
  RunResult result = Run(DefaultGeometry(server_->Url("/keys.html?keep-escape"), {"4"}), [&](pid_t) {
    ASSERT_NE(FocusedWindow(focused), 0u);
    Xdotool(display_->Name(), "key Escape");
    ASSERT_TRUE(WaitForReport("/escape-kept", kept));
    Xdotool(display_->Name(), "type x");
    ASSERT_TRUE(WaitForReport("/typed", typed));
    Xdotool(display_->Name(), "key Return");
  });
  EXPECT_EQ(result.output, "one=x\ntwo=\ngo=1\n" + Identification);  // Return presses the form's button
}

// Typing right after the page has loaded, without a Tab or a click, goes
// into the first field; Tab after the last control comes back to the first.
TEST_F(Dialog, TypingGoesIntoTheFirstFieldAndTabGoesRound) {
  int focused = Reports("/focused?one"), typed = Reports("/typed");
  RunResult result = Run(DefaultGeometry(server_->Url("/keys.html"), {"4"}), [&](pid_t) {
    ASSERT_NE(FocusedWindow(focused), 0u);
    Xdotool(display_->Name(), "type a");
    ASSERT_TRUE(WaitForReport("/typed", typed));
    // one → two → Go → (round) one; then the end of its text.
    int back = Reports("/focused?one");
    Xdotool(display_->Name(), "key Tab Tab Tab");
    ASSERT_TRUE(WaitForReport("/focused?one", back));
    Xdotool(display_->Name(), "key End");
    Xdotool(display_->Name(), "type b");
    ASSERT_TRUE(WaitForReport("/typed", typed + 1));
    int onButton = Reports("/focused?go");
    Xdotool(display_->Name(), "key shift+Tab");  // round the other way: to Go
    ASSERT_TRUE(WaitForReport("/focused?go", onButton));
    Xdotool(display_->Name(), "key Return");
  });
  EXPECT_EQ(result.output, "one=ab\ntwo=\ngo=1\n" + Identification);
}

// Escape and Ctrl+W close the window though the page's script is busy for
// ever or keeps opening alerts (the page, which takes Escape when it can,
// never sees the key).
struct BusyCase {
  const char* name;
  std::string busyKey, closeKey;
  std::string announced;  // what the page reports once it is busy ("": nothing)
};

class BusyPage : public Dialog, public testing::WithParamInterface<BusyCase> {};

TEST_P(BusyPage, CloseKeyClosesTheWindow) {
  const BusyCase& test = GetParam();
  int focused = Reports("/focused?one");
  int announced = test.announced.empty() ? 0 : Reports(test.announced);
  RunResult result = Run(DefaultGeometry(server_->Url("/busy.html"), {"4"}), [&](pid_t) {
    unsigned long window = WaitForWindow(display_->Name(), Title, 10s);
    ASSERT_NE(window, 0u);
    Xdotool(display_->Name(), "windowfocus --sync " + std::to_string(window));
    ASSERT_TRUE(WaitForReport("/focused?one", focused));
    Xdotool(display_->Name(), "key " + test.busyKey);
    if (!test.announced.empty()) {
      ASSERT_TRUE(WaitForReport(test.announced, announced));
    }
    // A close key that came before the alert was up went to the page (as a
    // user's would): the user presses it again. Until the window is gone.
    for (int press = 0; press < 5; ++press) {
      Xdotool(display_->Name(), "key " + test.closeKey);
      if (WaitUntil([] { return WaitForWindow(display_->Name(), Title, 0ms) == 0; }, 15s)) break;
    }
  });
  EXPECT_EQ(result.output, Warning + Identification);
}

INSTANTIATE_TEST_SUITE_P(Pages, BusyPage,
                         testing::Values(BusyCase{"script_in_a_loop_escape", "x", "Escape", ""},
                                         BusyCase{"script_in_a_loop_ctrl_w", "x", "ctrl+w", ""},
                                         BusyCase{"alert_after_alert", "a", "Escape", "/alerting"}),
                         [](const testing::TestParamInfo<BusyCase>& info) { return std::string(info.param.name); });

// A page that asks before it is left is captured without the question.
TEST_F(Dialog, SubmissionOfAPageThatAsksBeforeLeavingIsCaptured) {
  int focused = Reports("/focused?one"), typed = Reports("/typed");
  RunResult result = Run(DefaultGeometry(server_->Url("/leave-page.html"), {"4"}), [&](pid_t) {
    ASSERT_NE(FocusedWindow(focused), 0u);
    Xdotool(display_->Name(), "type x");
    ASSERT_TRUE(WaitForReport("/typed", typed));
    Xdotool(display_->Name(), "key Return");
  });
  EXPECT_EQ(result.output, "one=x\n" + Identification);
}

// A key typed after the window lost the keyboard and got it back lands in
// the field that had the focus.
TEST_F(Dialog, KeyTypedAfterFocusOutAndInLands) {
  int focused = Reports("/focused?one"), typed = Reports("/typed");
  RunResult result = Run(DefaultGeometry(server_->Url("/keys.html"), {"4"}), [&](pid_t) {
    unsigned long window = FocusedWindow(focused);
    ASSERT_NE(window, 0u);
    BackgroundProcess other({"xmessage", "-title", "other", "other"}, {"DISPLAY=" + display_->Name()});
    unsigned long elsewhere = WaitForWindow(display_->Name(), "other", 10s);
    ASSERT_NE(elsewhere, 0u);
    Xdotool(display_->Name(), "windowactivate --sync " + std::to_string(elsewhere));
    Xdotool(display_->Name(), "windowactivate --sync " + std::to_string(window));
    Xdotool(display_->Name(), "type x");
    ASSERT_TRUE(WaitForReport("/typed", typed));
    Xdotool(display_->Name(), "key Return");
  });
  EXPECT_EQ(result.output, "one=x\ntwo=\ngo=1\n" + Identification);
}

TEST_F(Dialog, ControlPlusAndMinusZoomThePage) {
  int focused = Reports("/focused?one");
  std::vector<int> seen;
  RunResult result = Run(DefaultGeometry(server_->Url("/keys.html"), {"4"}), [&](pid_t pid) {
    ASSERT_NE(FocusedWindow(focused), 0u);
    auto widthsNow = [] {
      std::vector<int> found;
      for (const auto& request : server_->Requests())
        if (request.rfind("GET /width?", 0) == 0) found.push_back(std::stoi(request.substr(11)));
      return found;
    };
    size_t before = widthsNow().size();
    Xdotool(display_->Name(), "key ctrl+plus");
    ASSERT_TRUE(WaitUntil([&] { return widthsNow().size() > before; }));
    before = widthsNow().size();
    Xdotool(display_->Name(), "key ctrl+0");
    ASSERT_TRUE(WaitUntil([&] { return widthsNow().size() > before; }));
    seen = widthsNow();
    kill(pid, SIGTERM);
  });
  ASSERT_GE(seen.size(), 2u);
  EXPECT_LT(seen[seen.size() - 2], seen.back());  // zoomed in: fewer CSS pixels; back at 100 %
}

struct ExitStatusCase {
  const char* name;
  std::string page;  // on the test server; empty: a port nobody listens on
  std::vector<std::string> extra;
  bool close;  // close the window once the page is there
  int status;
};

class ExitStatusOption : public Dialog, public testing::WithParamInterface<ExitStatusCase> {};

TEST_P(ExitStatusOption, TellsTheOutcome) {
  const ExitStatusCase& test = GetParam();
  std::string url =
      test.page.empty() ? "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/" : server_->Url(test.page);
  std::vector<std::string> arguments = DefaultGeometry(url, {"4"});
  arguments.push_back("--exit-status");
  arguments.insert(arguments.end(), test.extra.begin(), test.extra.end());
  RunOptions options;
  options.expectedExitCode = test.status;
  int ready = 0;
  // Closes the window once the page is there, for the cases that ask for it.
  auto closeWhenReady = [&](pid_t) {
    if (!test.close) return;
    ASSERT_TRUE(WaitForReadyPage(ready));
    RequestWindowClose(display_->Name(), WaitForWindow(display_->Name(), Title, 10s));
  };
  ready = ReadyPages();
  Run(arguments, closeWhenReady, options);
  // Without the option, every outcome exits 0.
  arguments.erase(std::find(arguments.begin(), arguments.end(), "--exit-status"));
  options.expectedExitCode = 0;
  ready = ReadyPages();
  Run(arguments, closeWhenReady, options);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ExitStatusOption,
                         testing::Values(ExitStatusCase{"submitted", "/post-query.html", {}, false, 0},
                                         ExitStatusCase{"cancelled", "/cancel.html", {}, false, 1},
                                         ExitStatusCase{"closed", "/wait.html", {}, true, 1},
                                         ExitStatusCase{"timeout", "/wait.html", {"--timeout=1"}, false, 5},
                                         ExitStatusCase{"refused_port", "", {}, false, 3}),
                         [](const testing::TestParamInfo<ExitStatusCase>& info) {
                           return std::string(info.param.name);
                         });

struct FillCase {
  const char* name;
  std::vector<std::string> fills;
  std::string expected;  // before the identification entries
  std::string standardError = "";
};

class FillOption : public Dialog, public testing::WithParamInterface<FillCase> {};

TEST_P(FillOption, FillsTheControlsBeforeThePageIsShown) {
  Folder errors;
  RunOptions options;
  options.standardErrorFile = errors.Path() + "/stderr";
  std::vector<std::string> arguments = DefaultGeometry(server_->Url("/fill.html"), {"4"});
  arguments.insert(arguments.end(), GetParam().fills.begin(), GetParam().fills.end());
  EXPECT_EQ(Run(arguments, nullptr, options).output, GetParam().expected + Identification);
  EXPECT_EQ(ReadWholeFile(options.standardErrorFile), GetParam().standardError);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillOption,
    testing::Values(
        FillCase{"none", {}, "text=page\nchoice=a\nagree=on\nsize=s\nnotes=page\nchanges=0\n"},
        FillCase{"text_and_textarea",
                 {"--fill=text=caf\xc3\xa9 & \"more\"", "--fill=notes=two\nlines"},
                 "text=caf%C3%A9+%26+%22more%22\nchoice=a\nagree=on\nsize=s\nnotes=two%0D%0Alines\nchanges=2\n"},
        FillCase{"select", {"--fill=choice=c"}, "text=page\nchoice=c\nagree=on\nsize=s\nnotes=page\nchanges=1\n"},
        FillCase{"select_without_that_option",
                 {"--fill=choice=z"},
                 "text=page\nchoice=a\nagree=on\nsize=s\nnotes=page\nchanges=0\n"},
        FillCase{"checkbox_and_radio",
                 {"--fill=box=yes", "--fill=size=l"},
                 "text=page\nchoice=a\nbox=yes\nagree=on\nsize=l\nnotes=page\nchanges=2\n"},
        FillCase{"checkbox_of_another_value",
                 {"--fill=box=no"},
                 "text=page\nchoice=a\nagree=on\nsize=s\nnotes=page\nchanges=0\n"},
        // An empty value clears a checked box and a radio group's choice.
        FillCase{"empty_value_clears_checkbox_and_radio",
                 {"--fill=agree=", "--fill=size="},
                 "text=page\nchoice=a\nnotes=page\nchanges=2\n"},
        FillCase{"unknown_name",
                 {"--fill=nothing=1"},
                 "text=page\nchoice=a\nagree=on\nsize=s\nnotes=page\nchanges=0\n",
                 "formsnare: --fill: the page has no field named 'nothing'\n"}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// --fit: the window takes the page's size, so that nothing needs scrolling.
// (On the display alone: the size is the program's, whatever the window
// manager then makes of a window that grows while it is being framed.)
TEST_F(EndToEnd, FitGivesThePageItsSize) {
  bool fits = false;
  Run({"--fit", server_->Url("/fit.html")}, [&](pid_t pid) {
    fits = WaitUntil([] {
      for (const auto& request : server_->Requests()) {
        int w = 0, h = 0, sw = 0, sh = 0;
        if (std::sscanf(request.c_str(), "GET /size?w=%d&h=%d&sw=%d&sh=%d", &w, &h, &sw, &sh) == 4 && w >= 560 &&
            sw <= w && sh <= h)
          return true;
      }
      return false;
    });
    kill(pid, SIGTERM);
  });
  EXPECT_TRUE(fits);
}

// The reason of a failed load: in JSON's detail and on standard error.
struct ReasonCase {
  const char* name;
  std::string url;  // "PORT": a port nobody listens on; "/...": on the test server
  std::string detail;
};

class FailedLoadReason : public Dialog, public testing::WithParamInterface<ReasonCase> {};

TEST_P(FailedLoadReason, IsNamed) {
  std::string url = GetParam().url;
  if (url == "PORT")
    url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
  else if (url[0] == '/' && url.rfind("/tmp", 0) != 0)
    url = server_->Url(url);
  Folder errors;
  RunOptions options;
  options.standardErrorFile = errors.Path() + "/stderr";
  RunResult result = Run({"--json", url}, nullptr, options);
  const std::string detail = "\"detail\": \"The page could not be loaded: " + GetParam().detail + ".\"";
  EXPECT_NE(result.output.find(detail), std::string::npos) << result.output;
  EXPECT_EQ(ReadWholeFile(options.standardErrorFile),
            "formsnare: the page could not be loaded: " + url + ": " + GetParam().detail + "\n");
  // The assignment formats are as they were.
  EXPECT_EQ(Run(DefaultGeometry(url, {"4"})).output, ErrorResult(url));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FailedLoadReason,
    testing::Values(ReasonCase{"missing_file", "/tmp/formsnare-no-such-page.html", "there is no such file"},
                    ReasonCase{"refused_port", "PORT", "Could not connect to 127.0.0.1: Connection refused"},
                    ReasonCase{"not_found", "/no-such-page.html", "the server answered with HTTP status 404"}),
    [](const testing::TestParamInfo<ReasonCase>& info) { return std::string(info.param.name); });

// A relative path with a query is a file's name, as it always was; when that
// file is missing but the page is there, standard error says what to give.
TEST_F(Dialog, PathWithAQueryGetsAHint) {
  Folder folder, errors;
  folder.Write("page.html", "<form></form>");
  RunOptions options;
  options.workingDirectory = folder.Path();
  options.standardErrorFile = errors.Path() + "/stderr";
  RunResult result = Run(DefaultGeometry("page.html?x=1", {"4"}), nullptr, options);
  EXPECT_EQ(result.output, ErrorResult("page.html?x=1"));
  EXPECT_EQ(ReadWholeFile(options.standardErrorFile),
            "formsnare: page.html?x=1 is taken as a file's name; for the file page.html with a query or a fragment, "
            "give file://" +
                folder.Path() +
                "/page.html?x=1\n"
                "formsnare: the page could not be loaded: page.html?x=1: there is no such file\n");
}

}  // namespace
