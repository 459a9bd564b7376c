// The capture window's logic, driven through the scripted stand-in control.
#include <gtest/gtest.h>

#include "browser/browser.h"
#include "support/fields.h"
#include "support/results.h"
#include "unit/run_state.h"
#include "unit/scripted_toolkit.h"
#include "unit/stdout_redirect.h"

namespace {

// Drives the capture window without a real browser: Start hands a scripted toolkit to Application
// and runs the window branch, and the tests then raise by hand the events that a browser, a user,
// a timer or a signal would cause. A handler that answers true cancels the navigation. Requests to
// end are merely counted, so a test can go on raising events after one. Destroy plays the end
// phase and returns the text written there. Start has to come first, since the accessors go
// through the toolkit it creates, and the run's state lies in globals such as Form1, Fields and
// NavigateCount.
const std::string Start = "http://127.0.0.1/form";

class CaptureWindowTest : public testing::Test {
 protected:
  // Starts the window branch with the given parameters (format 4 unless the
  // test says otherwise); the stand-in's loop returns at once.
  void Start(std::vector<std::string> parameters,
             std::function<void(ScriptedBrowser&)> duringNavigate2 = nullptr,
             TMonitor monitor = {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}, double textScale = 1) {
    Parameters read = FreshRun(parameters);
    auto toolkit = std::make_unique<ScriptedToolkit>();
    toolkit->monitor = monitor;
    toolkit->textScale = textScale;
    toolkit->duringNavigate2 = std::move(duringNavigate2);
    // Taken before the move, because Application owns the toolkit from then on. A second Start in
    // the same test makes this point to the new toolkit.
    toolkit_ = toolkit.get();
    Application.UseToolkit(std::move(toolkit));
    RunWindowBranch(read);
  }
  // The empty texts stand for width, height, left and top, and "4" is the format, so extra begins
  // at the seventh parameter. The constant needs its "::" here because the method Start hides it.
  void StartPlain(std::vector<std::string> extra = {}) {
    std::vector<std::string> parameters = {::Start, "", "", "", "", "4"};
    parameters.insert(parameters.end(), extra.begin(), extra.end());
    Start(parameters);
  }

  ScriptedBrowser& browser() { return *toolkit_->browser; }
  ScriptedWindow& window() { return *toolkit_->window; }

  // The end phase: the window goes away and writes its result.
  std::string Destroy() {
    return CaptureStandardOutput([] { Application.DestroyForms(); });
  }

  ScriptedToolkit* toolkit_ = nullptr;
};

TEST_F(CaptureWindowTest, FirstNavigationPassesSecondIsCaptured) {
  StartPlain();
  EXPECT_EQ(browser().navigated, std::vector<std::string>{::Start});
  // The first navigation passes whatever its address: this one differs from the start page by its
  // query and still isn't captured.
  EXPECT_FALSE(browser().BeforeNavigate(::Start + "?x=1"));
  EXPECT_EQ(toolkit_->endRequests, 0);
  EXPECT_EQ(Form1->ResultText(), "");

  // The second navigation is cancelled and its fields are kept. The body's fields come before the
  // query's, so q follows a and b.
  EXPECT_TRUE(browser().BeforeNavigate("http://127.0.0.1/post?q=2", "a=1&b=2"));
  EXPECT_EQ(toolkit_->endRequests, 1);
  EXPECT_EQ(Destroy(), "a=1\nb=2\nq=2\n" + Identification);
}

TEST_F(CaptureWindowTest, EventsRaisedInsideNavigate2) {
  // The event comes before Navigate2 has returned, yet it counts as the first navigation, so the
  // next one is the capture.
  Start({::Start, "300", "-", "-", "-", "4"}, [](ScriptedBrowser& b) { b.BeforeNavigate(::Start); });
  EXPECT_EQ(NavigateCount, 1);
  EXPECT_EQ(window().bounds.Width, 300);  // geometry still applied
  EXPECT_TRUE(browser().BeforeNavigate("http://127.0.0.1/p", "k=v"));
  EXPECT_EQ(Destroy(), "k=v\n" + Identification);
}

TEST_F(CaptureWindowTest, NavigationErrorInsideNavigate2SkipsTheGeometry) {
  Start({::Start, "800", "600", "5", "6", "4"}, [](ScriptedBrowser& b) {
    EXPECT_TRUE(b.NavigateError("http://127.0.0.1:9/x?a=1&b=2"));
  });
  EXPECT_TRUE(NavigateFailed);
  EXPECT_GE(toolkit_->endRequests, 1);
  // The width stays at its default of 250 and the left edge at (1920 - 250) / 2 = 835, although
  // 800 and 5 were asked for.
  EXPECT_EQ(window().bounds.Width, 250);
  EXPECT_EQ(window().bounds.Left, 835);
  EXPECT_EQ(Destroy(),
            "_ACTION_=_ERROR_\n_ERROR_=_URL_NOT_FOUND_\n_ERROR_DETAIL_=http://127.0.0.1:9/x?a=1&b=2\n" +
                Identification);
}

// No page's names make a capture fail any more; a store whose count entry
// has been spoilt stands in for any error that a capture could still meet.
TEST_F(CaptureWindowTest, FailedCaptureIsCancelledShowsTheErrorBoxAndCapturesAgainLater) {
  StartPlain();
  browser().BeforeNavigate(::Start);
  // A repeated name keeps its first value under a, its count under a0 and the values under a1 and
  // a2. With the count overwritten by "q", adding a third a fails when that count is read as a
  // number.
  AddField("a", "x");
  AddField("a", "y");
  Fields->SetValue("a0", "q");
  EXPECT_TRUE(browser().BeforeNavigate("http://127.0.0.1/p", "a=z"));  // never sent
  ASSERT_EQ(toolkit_->errorBoxes.size(), 1u);
  EXPECT_EQ(toolkit_->errorBoxes[0].first, "Form Snare");
  EXPECT_EQ(toolkit_->errorBoxes[0].second, "'q' is not a valid integer value.");
  EXPECT_EQ(toolkit_->endRequests, 0);
  EXPECT_EQ(Form1->ResultText(), "");

  // The failure has asked for no end, so the window can still capture. The store isn't emptied in
  // between: the spoilt entries appear in the result beside b=1.
  EXPECT_TRUE(browser().BeforeNavigate("http://127.0.0.1/p2", "b=1"));
  EXPECT_EQ(Destroy(), "a=x\na0=q\na1=x\na2=y\nb=1\n" + Identification);
}

TEST_F(CaptureWindowTest, AfterAnEndSignalNothingIsCapturedOrReplaced) {
  StartPlain();
  browser().BeforeNavigate(::Start);
  toolkit_->OnEndSignal();
  EXPECT_EQ(toolkit_->errorBoxesClosed, 1);
  EXPECT_TRUE(browser().BeforeNavigate("http://127.0.0.1/p", "a=1"));  // cancelled all the same
  // The handlers still answer true after the end signal, but none of them leaves a result, so the
  // closing warning is what gets written.
  EXPECT_TRUE(browser().NavigateError("http://127.0.0.1/p"));
  browser().PageLost(::Start);
  EXPECT_EQ(Destroy(), Warning + Identification);
}

TEST_F(CaptureWindowTest, LastCompositionWins) {
  StartPlain();
  browser().BeforeNavigate(::Start);
  browser().BeforeNavigate("http://127.0.0.1/p", "a=1");
  browser().NavigateError("http://127.0.0.1/gone");
  // The second result is composed on top of the first, in the same store. The identification names
  // are therefore repeated ones by then and get a count of 2 and numbered values, after the
  // entries already there.
  EXPECT_EQ(Destroy(), "a=1\n" + Identification +
                           "_ACTION_=_ERROR_\n_ERROR_=_URL_NOT_FOUND_\n_ERROR_DETAIL_=http://127.0.0.1/gone\n"
                           "_PROGRAM_0=2\n_PROGRAM_1=Formsnare\n_PROGRAM_2=Formsnare\n"
                           "_AUTHOR_0=2\n_AUTHOR_1=Vandrel\n_AUTHOR_2=Vandrel\n"
                           "_WEBSITE_0=2\n_WEBSITE_1=formsnare.example\n_WEBSITE_2=formsnare.example\n");
}

TEST_F(CaptureWindowTest, ClosingBeforeACaptureGivesTheWarning) {
  StartPlain();
  browser().BeforeNavigate(::Start);
  window().OnCloseRequest();
  EXPECT_EQ(toolkit_->endRequests, 1);
  EXPECT_EQ(Destroy(), Warning + Identification);
}

TEST_F(CaptureWindowTest, EndSignalGivesTheWarning) {
  StartPlain();
  browser().BeforeNavigate(::Start);
  toolkit_->OnEndSignal();
  EXPECT_EQ(toolkit_->endRequests, 1);
  EXPECT_EQ(Destroy(), Warning + Identification);
}

TEST_F(CaptureWindowTest, TimeoutGivesItsWarningUnlessCapturedBefore) {
  const std::string timeout = "_ACTION_=_WARNING_\n_WARNING_=_TIMEOUT_\n"
                              "_WARNING_DETAIL_=No form was submitted within the time allowed.\n";
  StartPlain({"--timeout=1.5", "--title=Order"});
  EXPECT_EQ(toolkit_->timerMilliseconds, 1500);
  EXPECT_EQ(window().caption, "Order");
  browser().BeforeNavigate(::Start);
  toolkit_->OnTimer();
  EXPECT_EQ(toolkit_->endRequests, 1);
  EXPECT_EQ(Destroy(), timeout + Identification);

  // A second run in the same test: here the capture comes first, and the timer going off
  // afterwards must not replace it.
  StartPlain({"--timeout=1"});
  browser().BeforeNavigate(::Start);
  browser().BeforeNavigate("http://127.0.0.1/p", "a=1");
  toolkit_->OnTimer();
  EXPECT_EQ(Destroy(), "a=1\n" + Identification);
}

TEST_F(CaptureWindowTest, LostPageGivesTheErrorResult) {
  StartPlain();
  browser().BeforeNavigate(::Start);
  browser().PageLost(::Start);
  EXPECT_EQ(toolkit_->endRequests, 1);
  EXPECT_EQ(Destroy(), ErrorResult(::Start));
}

TEST_F(CaptureWindowTest, ClosingAfterACaptureChangesNothing) {
  StartPlain();
  browser().BeforeNavigate(::Start);
  browser().BeforeNavigate("http://127.0.0.1/p", "a=1");
  window().OnCloseRequest();
  EXPECT_EQ(Destroy(), "a=1\n" + Identification);
}

TEST_F(CaptureWindowTest, FailingNavigate2ShowsTheErrorBoxAndSkipsTheGeometry) {
  // An exception out of Navigate2 is reported in a box, with a full stop added to its text. The
  // window is shown all the same, at its default width, and closing it gives the usual warning.
  Start({::Start, "800", "-", "-", "-", "4"}, [](ScriptedBrowser&) { throw Exception("no such place"); });
  ASSERT_EQ(toolkit_->errorBoxes.size(), 1u);
  EXPECT_EQ(toolkit_->errorBoxes[0].second, "no such place.");
  EXPECT_TRUE(window().shown);
  EXPECT_EQ(window().bounds.Width, 250);
  EXPECT_EQ(Destroy(), Warning + Identification);
}

TEST_F(CaptureWindowTest, FailingWriteShowsTheErrorBoxAndIsReported) {
  StartPlain();
  browser().BeforeNavigate(::Start);
  browser().BeforeNavigate("http://127.0.0.1/p", "a=1");
  {
    // The result is written while the forms are destroyed, so standard output has to be unusable
    // just then. The block ends the redirection before the checks. The toolkit is still read
    // below, so it must outlive the forms.
    RedirectedStandardOutput closed(-1);
    Application.DestroyForms();
  }
  EXPECT_TRUE(ResultWriteFailed());
  ASSERT_EQ(toolkit_->errorBoxes.size(), 1u);
  EXPECT_EQ(toolkit_->errorBoxes[0].second, "Cannot write to standard output: Bad file descriptor.");
}

struct MethodsCase {
  std::vector<std::string> extra;  // parameters beyond the sixth
  std::string result;
};

class MethodsParameterTest : public CaptureWindowTest, public testing::WithParamInterface<MethodsCase> {};

// Without the parameter the body comes first, then the query; 1 turns that order round, 2 keeps
// the body alone and 3 the query alone. 7 acts like 3, while -2 and abc act as if nothing had been
// given.
TEST_P(MethodsParameterTest, ParameterSevenIsReadAtTheCapture) {
  StartPlain(GetParam().extra);
  browser().BeforeNavigate(::Start);
  browser().BeforeNavigate("http://127.0.0.1/p?q=2", "b=1");
  EXPECT_EQ(Destroy(), GetParam().result + Identification);
}

INSTANTIATE_TEST_SUITE_P(Modes, MethodsParameterTest,
                         testing::Values(MethodsCase{{}, "b=1\nq=2\n"}, MethodsCase{{"1"}, "q=2\nb=1\n"},
                                         MethodsCase{{"2"}, "b=1\n"}, MethodsCase{{"3"}, "q=2\n"},
                                         MethodsCase{{"7"}, "q=2\n"}, MethodsCase{{"-2"}, "b=1\nq=2\n"},
                                         MethodsCase{{"abc"}, "b=1\nq=2\n"}));

// A monitor whose work area is all of it.
TMonitor Monitor(int left, int top, int width, int height) {
  return {{left, top, width, height}, {left, top, width, height}};
}

// The window is the expected outer rectangle; browserWidth and browserHeight are 8 less than its
// sides, for the inset at the left and top.
struct GeometryCase {
  const char* name;
  TMonitor monitor;
  std::vector<std::string> geometry;  // parameters 2 to 5
  TRect window;
  int browserWidth, browserHeight;
  double textScale = 1;
};

class GeometryTest : public CaptureWindowTest, public testing::WithParamInterface<GeometryCase> {};

// Without a position the window is centred across the work area: on a monitor that begins at 1920
// the left edge is 1920 + 835 = 2755. A given width keeps that edge and doesn't centre again. A
// size of 3000 by 2000 is cut to 1920 by 1080 and moved to the corner, but an explicit position is
// kept even off the screen. A text scale of 2 doubles 250 by 330 to 500 by 660, while the inset
// stays at 8, which leaves 492 by 652.
TEST_P(GeometryTest, PlacesAndSizesTheWindow) {
  std::vector<std::string> parameters = {::Start};
  parameters.insert(parameters.end(), GetParam().geometry.begin(), GetParam().geometry.end());
  Start(parameters, nullptr, GetParam().monitor, GetParam().textScale);
  const TRect& bounds = window().bounds;
  EXPECT_EQ(bounds.Left, GetParam().window.Left);
  EXPECT_EQ(bounds.Top, GetParam().window.Top);
  EXPECT_EQ(bounds.Width, GetParam().window.Width);
  EXPECT_EQ(bounds.Height, GetParam().window.Height);
  EXPECT_EQ(browser().bounds.Left, 8);
  EXPECT_EQ(browser().bounds.Top, 8);
  EXPECT_EQ(browser().bounds.Width, GetParam().browserWidth);
  EXPECT_EQ(browser().bounds.Height, GetParam().browserHeight);
  EXPECT_EQ(window().caption, "Form Snare - by Vandrel");
  EXPECT_EQ(window().color, TColor::clWindow);
  EXPECT_TRUE(window().shown);
  // Captures the result, so that it doesn't end up in the test program's own output.
  Destroy();
}

// The control fills the client area right of and below its 8 pixel inset.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeometryTest,
    testing::Values(
        GeometryCase{"default", Monitor(0, 0, 1920, 1080), {}, {835, 23, 250, 330}, 242, 322},
        GeometryCase{"small_screen_keeps_the_caption_on_it", Monitor(0, 0, 1024, 768), {}, {387, 0, 250, 330}, 242, 322},
        GeometryCase{"width_keeps_the_left_edge", Monitor(0, 0, 1920, 1080), {"800"}, {835, 23, 800, 330}, 792, 322},
        GeometryCase{"size", Monitor(0, 0, 1920, 1080), {"800", "600"}, {835, 23, 800, 600}, 792, 592},
        GeometryCase{"no_numbers_keep_the_defaults", Monitor(0, 0, 1920, 1080), {"-", "x", "-20", "-20"},
                     {835, 23, 250, 330}, 242, 322},
        GeometryCase{"edge_of_the_screen", Monitor(0, 0, 1920, 1080), {"", "", "0", "0"}, {0, 0, 250, 330}, 242, 322},
        GeometryCase{"tiny_window", Monitor(0, 0, 1920, 1080), {"10", "20", "5", "6"}, {5, 6, 10, 20}, 2, 12},
        GeometryCase{"primary_monitor_on_the_right", Monitor(1920, 0, 1920, 1080), {}, {2755, 23, 250, 330}, 242, 322},
        GeometryCase{"primary_monitor_below", Monitor(0, 1080, 1366, 768), {}, {558, 1080, 250, 330}, 242, 322},
        GeometryCase{"panel_at_the_top", {{0, 0, 1366, 768}, {0, 27, 1366, 741}}, {}, {558, 27, 250, 330}, 242, 322},
        GeometryCase{"larger_than_the_work_area", Monitor(0, 0, 1920, 1080), {"3000", "2000"}, {0, 0, 1920, 1080},
                     1912, 1072},
        GeometryCase{"explicit_position_as_given", Monitor(0, 0, 1920, 1080), {"-", "-", "1800", "3000"},
                     {1800, 3000, 250, 330}, 242, 322},
        GeometryCase{"text_drawn_twice_as_large", Monitor(0, 0, 1920, 1080), {}, {710, 0, 500, 660}, 492, 652, 2}),
    [](const testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.name); });

// The last character is compared with the full stop by its code: "d" and "/" (2F) sort after "."
// (2E) and get one added, while "." itself and "'" (27) don't. An empty text has no last character
// and stays empty.
TEST(ErrorBoxTextTest, AddsAFullStopAfterCharactersThatSortAfterIt) {
  EXPECT_EQ(ErrorBoxText("failed"), "failed.");
  EXPECT_EQ(ErrorBoxText("failed."), "failed.");
  EXPECT_EQ(ErrorBoxText("value 'q'"), "value 'q'");  // "'" sorts before "."
  EXPECT_EQ(ErrorBoxText("x/"), "x/.");
  EXPECT_EQ(ErrorBoxText(""), "");
}

}  // namespace
