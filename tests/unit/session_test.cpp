// The capture session's decisions, driven through the scripted stand-ins.
#include <gtest/gtest.h>

#include <memory>

#include "capture/session.h"
#include "capture/start_page.h"
#include "cli/options.h"
#include "common/results_text.h"
#include "output/json_result.h"
#include "output/result.h"
#include "unit/scripted_toolkit.h"

namespace formsnare {

namespace {

const std::string Start = "http://127.0.0.1/form";

class CaptureSessionTest : public testing::Test {
 protected:
  // Opens a session with the given command line (the stand-in's loop
  // returns at once; the test raises the events).
  void Open(const std::vector<std::string>& arguments, std::function<void(CaptureSession&)> duringLoad = nullptr,
            Monitor monitor = {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}, double textScale = 1, std::string page = {}) {
    options_ = ReadOptions(arguments);
    session_ = std::make_unique<CaptureSession>(CaptureSettingsOf(options_), std::move(page));
    window_ = ScriptedWindow();
    view_ = ScriptedWebView();
    // An earlier run in the same test may have left a legacy encoding here. A test that wants one
    // must therefore set it after Open.
    encoding_ = queryEncoding_ = "UTF-8";  // a new page's
    // Has to be set before the session opens: Show, and a SetBounds that resizes a shown window,
    // raise OnResized through this pointer.
    window_.events = session_.get();
    window_.monitor = monitor;
    window_.textScale = textScale;
    // The hook runs inside Load, while the session's Open is still on the stack. It suits events
    // that arrive, or exceptions that are thrown, before Load returns. LoadHtml does not call it.
    if (duringLoad) view_.duringLoad = [this, duringLoad] { duringLoad(*session_); };
    session_->Open(window_, view_);
  }
  // Format 4, with any further words.
  void OpenPlain(std::vector<std::string> extra = {}) {
    // The empty words stand for parameters 2 to 5, the geometry, and leave it at its defaults.
    // Extra words therefore begin at parameter seven.
    std::vector<std::string> arguments = {Start, "", "", "", "", "4"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    Open(arguments);
  }

  CaptureSession& session() { return *session_; }
  // The page navigates; its texts are in the page's encodings.
  bool Navigate(const std::string& url, std::string body) {
    // True means that the session cancels the navigation, false that the page may go on. Both
    // encodings are read at the time of the call, so a test can change them between two
    // navigations.
    return session_->OnNavigation({url, std::move(body), encoding_, queryEncoding_});
  }
  // The result the caller gets.
  std::string Result() {
    // Works without an outcome too: the session then answers as for a closed window.
    Outcome outcome = session_->TakeOutcome();
    // JSON takes precedence over the numbered format, so OpenPlain with --json still renders JSON.
    return options_.json ? RenderJson(outcome) : RenderResult(outcome, options_.format);
  }

  // Kept after Open because Result needs the json flag and the format to choose how to render.
  Options options_;
  std::unique_ptr<CaptureSession> session_;
  ScriptedWindow window_;
  ScriptedWebView view_;
  std::string encoding_ = "UTF-8", queryEncoding_ = "UTF-8";
};

TEST_F(CaptureSessionTest, FirstNavigationPassesSecondIsCaptured) {
  OpenPlain();
  EXPECT_EQ(view_.loaded, std::vector<std::string>{Start});
  // The address differs from the one loaded, yet it passes: being first is what counts, not
  // matching Start.
  EXPECT_FALSE(Navigate(Start + "?x=1", ""));
  EXPECT_EQ(window_.endRequests, 0);
  EXPECT_FALSE(session().HasOutcome());

  EXPECT_TRUE(Navigate("http://127.0.0.1/post?q=2", "a=1&b=2"));
  EXPECT_EQ(window_.endRequests, 1);
  // Without a seventh parameter the body's entries come first, then those of the query.
  EXPECT_EQ(Result(), "a=1\nb=2\nq=2\n" + Identification);
}

TEST_F(CaptureSessionTest, EventsRaisedInsideLoad) {
  // The page's own navigation arrives before Load has returned. It must count as the first one, or
  // the submission below would be let through instead of captured.
  Open({Start, "300", "-", "-", "-", "4"}, [](CaptureSession& s) { EXPECT_FALSE(s.OnNavigation({Start, ""})); });
  EXPECT_EQ(window_.bounds.width, 300);  // geometry still applied
  EXPECT_TRUE(Navigate("http://127.0.0.1/p", "k=v"));
  EXPECT_EQ(Result(), "k=v\n" + Identification);
}

// The JSON result reads a legacy encoding as the engine's decoder does: the
// run ends once the engine has decoded, or at once when the run is ended.
TEST_F(CaptureSessionTest, JsonWaitsForTheEngineToDecode) {
  Open({Start, "--json"});
  Navigate(Start, "");
  encoding_ = "Shift_JIS";
  // Four texts of the body shrink to two to decode, since the name y and the value %5C%7E are both
  // sent twice. The query's %5C is read as UTF-8, which gives a backslash without asking the
  // engine.
  Navigate("http://127.0.0.1/p?q=%5C", "y=%5C%7E&y=%5C%7E");
  using Texts = std::vector<std::pair<std::string, std::string>>;
  // Each text once; the query of a form that sent a body is the page's (UTF-8 here).
  EXPECT_EQ(view_.toDecode, (Texts{{"y", "Shift_JIS"}, {"%5C%7E", "Shift_JIS"}}));
  EXPECT_EQ(window_.endRequests, 0);
  // The outcome is already fixed while the decoding is pending, so this navigation is cancelled
  // and its b=2 is dropped.
  EXPECT_TRUE(Navigate("http://127.0.0.1/later", "b=2"));  // one outcome all the same
  // The answers stand in the order of toDecode. The false beside the second text makes the result
  // add value_sent with the text as it was sent; an answer marked true adds nothing.
  view_.decoded({{"y", true}, {"\\~ read by the engine", false}});
  EXPECT_EQ(window_.endRequests, 1);
  const std::string json = Result();
  EXPECT_NE(json.find("{\"name\": \"y\", \"value\": \"\\\\~ read by the engine\", \"value_sent\": \"%5C%7E\"},\n"
                      "    {\"name\": \"y\", \"value\": \"\\\\~ read by the engine\", \"value_sent\": \"%5C%7E\"},\n"
                      "    {\"name\": \"q\", \"value\": \"\\\\\"}"),
            std::string::npos)
      << json;
}

TEST_F(CaptureSessionTest, EndSignalWhileTheEngineDecodesEndsAtOnce) {
  Open({Start, "--json"});
  Navigate(Start, "");
  encoding_ = "windows-1252";
  Navigate("http://127.0.0.1/p", "w=caf%E9");
  EXPECT_EQ(window_.endRequests, 0);
  // The submission is already captured, so the signal does not turn it into a warning. It stops
  // the wait, and the session decodes the value itself: %E9 in windows-1252 is é, the bytes C3 A9
  // in UTF-8.
  session().OnEndSignal();
  EXPECT_EQ(window_.endRequests, 1);
  // The view still holds the callback after the end, so a late call must neither ask for a second
  // end nor replace the text.
  view_.decoded({{"w", true}, {"too late", true}});  // the run has ended: nothing changes
  EXPECT_EQ(window_.endRequests, 1);
  const std::string json = Result();
  EXPECT_NE(json.find("\"status\": \"submitted\""), std::string::npos) << json;
  EXPECT_NE(json.find("{\"name\": \"w\", \"value\": \"caf\xC3\xA9\"}"), std::string::npos) << json;
}

// Two runs that end within the submitting navigation itself: format 4 with a legacy encoding, and
// JSON with a UTF-8 body. The second relies on Open putting the encoding back to UTF-8.
TEST_F(CaptureSessionTest, OtherFormatsAndUtf8NeedNoDecoding) {
  OpenPlain();
  Navigate(Start, "");
  encoding_ = "windows-1252";
  Navigate("http://127.0.0.1/p", "w=caf%E9");
  EXPECT_TRUE(view_.toDecode.empty());
  EXPECT_EQ(window_.endRequests, 1);

  Open({Start, "--json"});
  Navigate(Start, "");
  Navigate("http://127.0.0.1/p", "w=caf%C3%A9");
  EXPECT_TRUE(view_.toDecode.empty());
  EXPECT_EQ(window_.endRequests, 1);
}

TEST_F(CaptureSessionTest, AddressNotUtf8AndNoFileIsNotLoaded) {
  // A lone E9 byte is not valid UTF-8. The run ends with an error during Open, before anything is
  // handed to the view.
  Open({"http://127.0.0.1/caf\xE9", "--json"});
  EXPECT_TRUE(view_.loaded.empty());
  EXPECT_EQ(window_.endRequests, 1);
  const std::string json = Result();
  EXPECT_NE(json.find("\"status\": \"error\""), std::string::npos) << json;
  EXPECT_NE(json.find("the address is not valid UTF-8 and names no file"), std::string::npos) << json;
}

TEST_F(CaptureSessionTest, LoadFailureInsideLoadSkipsTheGeometry) {
  // The failure comes while Load is running, so the session has an outcome when Load returns and
  // leaves the requested 800 by 600 at 5, 6 unapplied. The window keeps its default width of 250,
  // centred at (1920 - 250) / 2 = 835.
  Open({Start, "800", "600", "5", "6", "4"},
       [](CaptureSession& s) { s.OnLoadFailed("http://127.0.0.1:9/x?a=1&b=2", "refused"); });
  EXPECT_EQ(window_.endRequests, 1);
  EXPECT_EQ(window_.bounds.width, 250);
  EXPECT_EQ(window_.bounds.left, 835);
  // The detail is the address that failed, not Start, with its = and & as they are. The reason
  // "refused" does not appear in this format.
  EXPECT_EQ(Result(), "_ACTION_=_ERROR_\n_ERROR_=_URL_NOT_FOUND_\n_ERROR_DETAIL_=http://127.0.0.1:9/x?a=1&b=2\n" +
                          Identification);
}

// A capture that fails is still cancelled; the error box shows why, and the
// next navigation is captured.
TEST_F(CaptureSessionTest, FailedCaptureIsCancelledShowsTheErrorBoxAndCapturesAgainLater) {
  Open({Start, "--json"});
  Navigate(Start, "");
  encoding_ = "windows-1252";
  // Makes DecodeTexts throw in the middle of the capture. The session has to catch this, take back
  // the half-made outcome and still cancel the navigation.
  view_.decodeError = "no decoder";
  EXPECT_TRUE(Navigate("http://127.0.0.1/p", "a=caf%E9"));  // never sent
  ASSERT_EQ(window_.errorBoxes.size(), 1u);
  EXPECT_EQ(window_.errorBoxes[0].first, "Form Snare");
  // The full stop is added by ErrorBoxText.
  EXPECT_EQ(window_.errorBoxes[0].second, "no decoder.");
  EXPECT_EQ(window_.endRequests, 0);
  EXPECT_FALSE(session().HasOutcome());

  view_.decodeError.clear();
  EXPECT_TRUE(Navigate("http://127.0.0.1/p2", "b=caf%E9"));
  view_.decoded({{"b", true}, {"caf\xC3\xA9", true}});
  EXPECT_EQ(window_.endRequests, 1);
  const std::string json = Result();
  EXPECT_NE(json.find("{\"name\": \"b\", \"value\": \"caf\xC3\xA9\"}"), std::string::npos) << json;
}

TEST_F(CaptureSessionTest, AfterAnEndSignalNothingIsCapturedOrReplaced) {
  OpenPlain();
  Navigate(Start, "");
  session().OnEndSignal();
  // The signal asks for an error box to be closed even though none was shown in this run.
  EXPECT_EQ(window_.errorBoxesClosed, 1);
  EXPECT_TRUE(Navigate("http://127.0.0.1/p", "a=1"));  // cancelled all the same
  session().OnLoadFailed("http://127.0.0.1/p", "");
  session().OnPageLost(Start, "crashed");
  session().OnTimer();
  EXPECT_EQ(window_.endRequests, 1);
  // The warning comes from the end signal; the failed load, the lost page and the timer that
  // follow leave it alone.
  EXPECT_EQ(Result(), Warning + Identification);
}

// One run, one outcome: a form and the frames beside it that submit at the
// same moment give the first submission alone, and nothing that happens
// later replaces it.
TEST_F(CaptureSessionTest, FirstOutcomeWins) {
  OpenPlain({"--timeout=5"});
  Navigate(Start, "");
  EXPECT_TRUE(Navigate("http://127.0.0.1/p", "a=1"));
  EXPECT_TRUE(Navigate("http://127.0.0.1/frame1", "b=2"));
  EXPECT_TRUE(Navigate("http://127.0.0.1/frame2?c=3", ""));
  session().OnLoadFailed("http://127.0.0.1/gone", "");
  session().OnPageLost(Start, "crashed");
  session().OnTimer();
  session().OnCloseRequested();
  session().OnEndSignal();
  // Eight events could have ended the run, but Quit is asked for once.
  EXPECT_EQ(window_.endRequests, 1);
  EXPECT_EQ(Result(), "a=1\n" + Identification);
}

TEST_F(CaptureSessionTest, ClosingBeforeACaptureGivesTheWarning) {
  OpenPlain();
  Navigate(Start, "");
  session().OnCloseRequested();
  EXPECT_EQ(window_.endRequests, 1);
  EXPECT_TRUE(Navigate("http://127.0.0.1/p", "a=1"));  // too late
  EXPECT_EQ(Result(), Warning + Identification);
}

TEST_F(CaptureSessionTest, EndSignalGivesTheWarning) {
  OpenPlain();
  Navigate(Start, "");
  session().OnEndSignal();
  EXPECT_EQ(window_.endRequests, 1);
  EXPECT_EQ(Result(), Warning + Identification);
}

TEST_F(CaptureSessionTest, LoopEndedWithoutAnOutcomeIsAClosedWindow) {
  OpenPlain({"--json"});
  EXPECT_EQ(Result(), "{\n  \"status\": \"closed\",\n  \"url\": \"" + Start +
                          "\",\n"
                          "  \"detail\": \"The window was closed before a form was submitted.\",\n"
                          "  \"fields\": [],\n  \"program\": \"Formsnare\"\n}\n");
}

TEST_F(CaptureSessionTest, TimeoutGivesItsWarningUnlessCapturedBefore) {
  const std::string timeout =
      "_ACTION_=_WARNING_\n_WARNING_=_TIMEOUT_\n"
      "_WARNING_DETAIL_=No form was submitted within the time allowed.\n";
  OpenPlain({"--timeout=1.5", "--title=Order"});
  // The option is in seconds and may have a fraction: 1.5 becomes 1500 milliseconds.
  EXPECT_EQ(window_.timerMilliseconds, 1500);
  EXPECT_EQ(window_.title, "Order");
  Navigate(Start, "");
  session().OnTimer();
  EXPECT_EQ(window_.endRequests, 1);
  EXPECT_EQ(Result(), timeout + Identification);

  OpenPlain({"--timeout=1"});
  Navigate(Start, "");
  Navigate("http://127.0.0.1/p", "a=1");
  // The timer is not assumed to have stopped at the capture; when it fires late it must change
  // nothing.
  session().OnTimer();
  EXPECT_EQ(Result(), "a=1\n" + Identification);
}

TEST_F(CaptureSessionTest, LostPageGivesTheErrorResult) {
  OpenPlain();
  Navigate(Start, "");
  session().OnPageLost(Start, "crashed");
  EXPECT_EQ(window_.endRequests, 1);
  EXPECT_EQ(Result(), ErrorResult(Start));
}

TEST_F(CaptureSessionTest, ClosingAfterACaptureChangesNothing) {
  OpenPlain();
  Navigate(Start, "");
  Navigate("http://127.0.0.1/p", "a=1");
  session().OnCloseRequested();
  EXPECT_EQ(Result(), "a=1\n" + Identification);
}

TEST_F(CaptureSessionTest, FailingLoadShowsTheErrorBoxAndSkipsTheGeometry) {
  // An exception out of Load is caught by the session and shown in the error box. The window is
  // still shown, at the default width and not at 800, and as no outcome was set the result is the
  // closing warning.
  Open({Start, "800", "-", "-", "-", "4"}, [](CaptureSession&) { throw std::runtime_error("no such place"); });
  ASSERT_EQ(window_.errorBoxes.size(), 1u);
  EXPECT_EQ(window_.errorBoxes[0].second, "no such place.");
  EXPECT_TRUE(window_.shown);
  EXPECT_EQ(window_.bounds.width, 250);
  EXPECT_EQ(Result(), Warning + Identification);
}

// An _action_ entry with the value Cancel turns the status into cancelled, while JSON still lists
// the other fields. The view never answers the request to decode, so the text comes from the
// session's own decoding: %FC in windows-1252 is ü, C3 BC in UTF-8.
TEST_F(CaptureSessionTest, CaptureInJsonCarriesTheSubmissionsEncoding) {
  Open({"--json", Start});
  encoding_ = "windows-1252";
  Navigate(Start, "");
  Navigate("http://127.0.0.1/p", "city=M%FCnchen&_action_=Cancel");
  EXPECT_EQ(Result(),
            "{\n  \"status\": \"cancelled\",\n  \"url\": \"http://127.0.0.1/p\",\n  \"fields\": [\n"
            "    {\"name\": \"city\", \"value\": \"M\xC3\xBCnchen\"},\n"
            "    {\"name\": \"_action_\", \"value\": \"Cancel\"}\n"
            "  ],\n  \"program\": \"Formsnare\"\n}\n");
}

TEST_F(CaptureSessionTest, PageFromStandardInputIsShownHereAndNamedAsGiven) {
  Open({"-", "-", "-", "-", "-", "4"}, nullptr, {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}, 1,
       "<meta charset=\"windows-1252\"><form>");
  EXPECT_EQ(view_.loadedPage, "<meta charset=\"windows-1252\"><form>");
  EXPECT_EQ(view_.pageEncoding, "windows-1252");
  ASSERT_EQ(view_.loaded.size(), 1u);
  // LoadHtml records its base address in loaded. It is a file address ending in a slash, a folder
  // against which the page's relative links resolve.
  EXPECT_EQ(view_.loaded[0].rfind("file:///", 0), 0u);
  EXPECT_EQ(view_.loaded[0].back(), '/');
  session().OnLoadFailed(view_.loaded[0], "");
  // The failure arrives with the base address, but the result names the page by the "-" the caller
  // gave.
  EXPECT_EQ(Result(), ErrorResult("-"));
}

// The program's own form is shown from the root, whatever the caller's
// folder (the page's sandbox needs none of it); what it sends, and a load
// that fails, are named as the caller's folder and the form.
TEST_F(CaptureSessionTest, BuiltFormIsShownFromTheRootAndNamedAsTheCallersFolder) {
  Open({"--json", "--field=a"}, nullptr, {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}, 1, "<form></form>");
  ASSERT_EQ(view_.loaded.size(), 1u);
  EXPECT_EQ(view_.loaded[0], "file:///");
  EXPECT_FALSE(Navigate("file:///", ""));  // the form itself
  EXPECT_TRUE(Navigate("file:///", "a=1"));
  EXPECT_EQ(session().TakeOutcome().url, CurrentDirectoryUrl());
  Open({"--field=a"}, nullptr, {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}, 1, "<form></form>");
  session().OnPageLost("file:///", "crashed");
  EXPECT_EQ(session().TakeOutcome().url, "-");
}

TEST_F(CaptureSessionTest, FailedLoadSaysWhyInJson) {
  Open({"--json", Start});
  // The reason is set into the detail sentence and gets its full stop there.
  session().OnLoadFailed("http://127.0.0.1:1/", "Could not connect: Connection refused");
  EXPECT_EQ(Result(),
            "{\n  \"status\": \"error\",\n  \"url\": \"http://127.0.0.1:1/\",\n"
            "  \"detail\": \"The page could not be loaded: Could not connect: Connection refused.\",\n"
            "  \"fields\": [],\n  \"program\": \"Formsnare\"\n}\n");
}

TEST_F(CaptureSessionTest, FillsAreHandedToTheViewBeforeTheLoad) {
  std::vector<std::pair<std::string, std::string>> seenAtLoad;
  // The fills are copied at the moment of the load, which proves the order; looking at the view
  // afterwards would not. Each is split at its first =, so topic=a=b gives topic the value a=b.
  Open({"--fill=city=Paris", "--fill=topic=a=b", Start}, [&](CaptureSession&) { seenAtLoad = view_.fills; });
  EXPECT_EQ(seenAtLoad, (std::vector<std::pair<std::string, std::string>>{{"city", "Paris"}, {"topic", "a=b"}}));
  EXPECT_FALSE(view_.sizeAsked);
}

// Only the program's own form gets the window's path choosers: a page from
// anywhere else never has the full paths of the user's files handed to it.
TEST_F(CaptureSessionTest, OnlyTheBuiltFormGetsPathChoosers) {
  Open({Start});
  EXPECT_FALSE(view_.choosersOffered);
  Open({"-"}, nullptr, {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}, 1, "<form></form>");
  EXPECT_FALSE(view_.choosersOffered);
  // The page text is the same as in the run above. It is the --field option that marks the form as
  // the program's own, not anything in the HTML.
  Open({"--field=doc:file"}, nullptr, {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}, 1, "<form></form>");
  EXPECT_TRUE(view_.choosersOffered);
  EXPECT_TRUE(view_.sizeAsked);  // and the window takes the form's size
}

// The program's own form, given a size, is centred on the work area as a
// dialog is; a place given stays.
TEST_F(CaptureSessionTest, BuiltFormOfAGivenSizeIsCentred) {
  const Monitor monitor = {{0, 0, 1920, 1080}, {0, 40, 1920, 1000}};
  Open({"--field=a", "400", "300"}, nullptr, monitor, 1, "<form></form>");
  // Across, (1920 - 400) / 2 = 760. Down, the work area starts at 40 and leaves (1000 - 300) / 2 =
  // 350 above the window.
  EXPECT_EQ(window_.bounds.left, 760);
  EXPECT_EQ(window_.bounds.top, 40 + 350);
  EXPECT_EQ(window_.bounds.width, 400);
  EXPECT_EQ(window_.bounds.height, 300);
  // Left and top are settled separately: the given 10 stays, and the top is still centred at 390.
  Open({"--field=a", "400", "300", "10"}, nullptr, monitor, 1, "<form></form>");
  EXPECT_EQ(window_.bounds.left, 10);
  EXPECT_EQ(window_.bounds.top, 390);
  // A page keeps its place: centred near the top.
  Open({"-", "400", "300"}, nullptr, monitor, 1, "<form></form>");
  EXPECT_NE(window_.bounds.top, 390);
}

// --fit: the window takes the page's size (the view's inset and the frame
// added), centred on the work area, within it; once.
TEST_F(CaptureSessionTest, FitTakesThePagesSizeOnce) {
  Open({"--fit", Start});
  EXPECT_TRUE(view_.sizeAsked);
  Navigate(Start, "");
  session().OnPreferredSize(500, 400);
  EXPECT_EQ(window_.bounds.width, 508);
  EXPECT_EQ(window_.bounds.height, 408);
  EXPECT_EQ(window_.bounds.left, 960 - 254);
  EXPECT_EQ(window_.bounds.top, 540 - 204);
  EXPECT_EQ(view_.bounds.width, 500);
  EXPECT_EQ(view_.bounds.height, 400);
  session().OnPreferredSize(3000, 3000);  // the page changing later changes nothing
  EXPECT_EQ(window_.bounds.width, 508);
}

// --listen: the program's own form takes each good line as it comes, in
// chunks of any size.
TEST_F(CaptureSessionTest, ListeningFormTakesEachGoodLine) {
  Open({"--field=a", "--listen"});
  EXPECT_TRUE(window_.listening);
  session().OnInput("{\"set\": {\"a\"");
  EXPECT_TRUE(view_.updates.empty());
  session().OnInput(": \"x\"}}\nbad\n{\"end\": \"ok\"}");
  EXPECT_EQ(view_.updates, (std::vector<std::string>{R"({"set":{"a":"x"}})"}));
  session().OnInputEnded();
  EXPECT_EQ(view_.updates.back(), R"({"end":"ok"})");
}

// The program's own form shows its time; More time starts it again, whole,
// only when it is offered, and never once the run has its outcome.
TEST_F(CaptureSessionTest, MoreTimeStartsTheTimerAgainWhenOffered) {
  Open({"--field=a", "--timeout=8", "--timeout-extendable"});
  EXPECT_EQ(view_.timeShown, (std::vector<std::pair<int, bool>>{{8000, true}}));
  EXPECT_EQ(window_.timersStarted, 1);
  session().OnMoreTimeAsked();
  EXPECT_EQ(window_.timersStarted, 2);
  EXPECT_EQ(window_.timerMilliseconds, 8000);
  EXPECT_EQ(view_.timeShown.size(), 2u);
  session().OnTimer();
  session().OnMoreTimeAsked();
  EXPECT_EQ(window_.timersStarted, 2);

  Open({"--field=a", "--timeout=8"});
  EXPECT_EQ(view_.timeShown, (std::vector<std::pair<int, bool>>{{8000, false}}));
  session().OnMoreTimeAsked();
  EXPECT_EQ(window_.timersStarted, 1);
  // A page of the caller's shows no time of ours.
  Open({"--timeout=8", Start});
  EXPECT_TRUE(view_.timeShown.empty());
}

// The program's own form grows with its messages, never shrinks, and stays
// within the work area, moving up only when it must.
TEST_F(CaptureSessionTest, BuiltFormGrowsWithItsPageUpToTheWorkArea) {
  Open({"--field=a"}, nullptr, {{0, 0, 1920, 1080}, {0, 0, 1920, 1000}});
  session().OnPreferredSize(500, 400);
  const Rect fitted = window_.bounds;
  EXPECT_EQ(fitted, (Rect{960 - 254, 500 - 204, 508, 408}));
  session().OnPreferredSize(500, 600);
  EXPECT_EQ(window_.bounds, (Rect{fitted.left, fitted.top, 508, 608}));
  session().OnPreferredSize(500, 500);  // a message gone: the window stays
  EXPECT_EQ(window_.bounds.height, 608);
  session().OnPreferredSize(500, 5000);
  EXPECT_EQ(window_.bounds, (Rect{fitted.left, 0, 508, 1000}));
}

TEST_F(CaptureSessionTest, FitIsWithinTheWorkAreaAndKeepsAGivenPosition) {
  Open({"--fit", Start, "-", "-", "10", "20"}, nullptr, {{0, 0, 1024, 768}, {0, 0, 1024, 740}});
  // The size is cut to the work area, 1024 by 740, but the given 10, 20 is not moved to make the
  // window fit.
  session().OnPreferredSize(3000, 3000);
  EXPECT_EQ(window_.bounds, (Rect{10, 20, 1024, 740}));
}

// On a work area less than the monitor (a panel at the top), in the middle
// of what is left: a 1366x768 screen gives the window room above and below.
TEST_F(CaptureSessionTest, FitCentresTheWindowOnTheWorkArea) {
  Open({"--fit", Start}, nullptr, {{0, 0, 1366, 768}, {0, 32, 1366, 736}});
  session().OnPreferredSize(400, 500);
  // The height is 500 + 8 = 508, so the top is 32 + 228 / 2 = 146. Centring on the whole monitor
  // would have given 130.
  EXPECT_EQ(window_.bounds, (Rect{683 - 204, 32 + (736 - 508) / 2, 408, 508}));
}

TEST_F(CaptureSessionTest, WithoutFitThePagesSizeChangesNothing) {
  OpenPlain();
  const Rect before = window_.bounds;
  session().OnPreferredSize(500, 400);
  EXPECT_EQ(window_.bounds, before);
}

struct MethodsCase {
  std::vector<std::string> extra;  // parameters beyond the sixth
  // The entries expected ahead of the identification text.
  std::string result;
};

class MethodsParameterTest : public CaptureSessionTest, public testing::WithParamInterface<MethodsCase> {};

TEST_P(MethodsParameterTest, ParameterSevenIsReadAtTheCapture) {
  OpenPlain(GetParam().extra);
  Navigate(Start, "");
  Navigate("http://127.0.0.1/p?q=2", "b=1");
  EXPECT_EQ(Result(), GetParam().result + Identification);
}

// The page sends b=1 in the body and q=2 in the query. 1 puts the query first, 2 gives the body
// alone, 3 and 7 the query alone. A missing, negative or non-numeric parameter gives the default,
// body then query.
INSTANTIATE_TEST_SUITE_P(Modes, MethodsParameterTest,
                         testing::Values(MethodsCase{{}, "b=1\nq=2\n"}, MethodsCase{{"1"}, "q=2\nb=1\n"},
                                         MethodsCase{{"2"}, "b=1\n"}, MethodsCase{{"3"}, "q=2\n"},
                                         MethodsCase{{"7"}, "q=2\n"}, MethodsCase{{"-2"}, "b=1\nq=2\n"},
                                         MethodsCase{{"abc"}, "b=1\nq=2\n"}));

// A monitor whose work area is all of it.
Monitor WholeMonitor(int left, int top, int width, int height) {
  return {{left, top, width, height}, {left, top, width, height}};
}

struct GeometryCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  Monitor monitor;
  // May be shorter than four; what is left out keeps its default.
  std::vector<std::string> geometry;  // parameters 2 to 5
  Rect window;
  int viewWidth, viewHeight;
  // Stays last, so that the cases can leave it out of their braces and get 1.
  double textScale = 1;
};

class GeometryTest : public CaptureSessionTest, public testing::WithParamInterface<GeometryCase> {};

// The default window is 250 by 330, centred across the monitor: (1920 - 250) / 2 = 835, or 1920 +
// 835 = 2755 when the monitor begins at 1920. A given width keeps that left edge unless the window
// would not fit. Text drawn twice as large doubles the default size to 500 by 660 and moves the
// left edge to 710, but the inset stays 8.
TEST_P(GeometryTest, PlacesAndSizesTheWindow) {
  std::vector<std::string> arguments = {Start};
  arguments.insert(arguments.end(), GetParam().geometry.begin(), GetParam().geometry.end());
  Open(arguments, nullptr, GetParam().monitor, GetParam().textScale);
  EXPECT_EQ(window_.bounds.left, GetParam().window.left);
  EXPECT_EQ(window_.bounds.top, GetParam().window.top);
  EXPECT_EQ(window_.bounds.width, GetParam().window.width);
  EXPECT_EQ(window_.bounds.height, GetParam().window.height);
  EXPECT_EQ(view_.bounds.left, 8);
  EXPECT_EQ(view_.bounds.top, 8);
  // The window's width less the inset: 250 gives 242, and a window only 10 wide leaves 2.
  EXPECT_EQ(view_.bounds.width, GetParam().viewWidth);
  EXPECT_EQ(view_.bounds.height, GetParam().viewHeight);
  EXPECT_EQ(window_.title, "Form Snare - by Vandrel");
  EXPECT_TRUE(window_.shown);
}

// The view fills the client area right of and below its 8 pixel inset.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeometryTest,
    testing::Values(
        GeometryCase{"default", WholeMonitor(0, 0, 1920, 1080), {}, {835, 23, 250, 330}, 242, 322},
        GeometryCase{
            "small_screen_keeps_the_caption_on_it", WholeMonitor(0, 0, 1024, 768), {}, {387, 0, 250, 330}, 242, 322},
        GeometryCase{
            "width_keeps_the_left_edge", WholeMonitor(0, 0, 1920, 1080), {"800"}, {835, 23, 800, 330}, 792, 322},
        GeometryCase{"size", WholeMonitor(0, 0, 1920, 1080), {"800", "600"}, {835, 23, 800, 600}, 792, 592},
        GeometryCase{"no_numbers_keep_the_defaults",
                     WholeMonitor(0, 0, 1920, 1080),
                     {"-", "x", "-20", "-20"},
                     {835, 23, 250, 330},
                     242,
                     322},
        GeometryCase{
            "edge_of_the_screen", WholeMonitor(0, 0, 1920, 1080), {"", "", "0", "0"}, {0, 0, 250, 330}, 242, 322},
        GeometryCase{"tiny_window", WholeMonitor(0, 0, 1920, 1080), {"10", "20", "5", "6"}, {5, 6, 10, 20}, 2, 12},
        GeometryCase{
            "primary_monitor_on_the_right", WholeMonitor(1920, 0, 1920, 1080), {}, {2755, 23, 250, 330}, 242, 322},
        GeometryCase{"primary_monitor_below", WholeMonitor(0, 1080, 1366, 768), {}, {558, 1080, 250, 330}, 242, 322},
        GeometryCase{"panel_at_the_top", {{0, 0, 1366, 768}, {0, 27, 1366, 741}}, {}, {558, 27, 250, 330}, 242, 322},
        GeometryCase{"larger_than_the_work_area",
                     WholeMonitor(0, 0, 1920, 1080),
                     {"3000", "2000"},
                     {0, 0, 1920, 1080},
                     1912,
                     1072},
        GeometryCase{"explicit_position_as_given",
                     WholeMonitor(0, 0, 1920, 1080),
                     {"-", "-", "1800", "3000"},
                     {1800, 3000, 250, 330},
                     242,
                     322},
        GeometryCase{"text_drawn_twice_as_large", WholeMonitor(0, 0, 1920, 1080), {}, {710, 0, 500, 660}, 492, 652, 2}),
    [](const testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.name); });

// A full stop is added when the last character's code is above that of the full stop, 2E. The
// quote is 27 and gets none, the slash is 2F and gets one, and an empty text stays empty.
TEST(ErrorBoxTextTest, AddsAFullStopAfterCharactersThatSortAfterIt) {
  EXPECT_EQ(ErrorBoxText("failed"), "failed.");
  EXPECT_EQ(ErrorBoxText("failed."), "failed.");
  EXPECT_EQ(ErrorBoxText("value 'q'"), "value 'q'");  // "'" sorts before "."
  EXPECT_EQ(ErrorBoxText("x/"), "x/.");
  EXPECT_EQ(ErrorBoxText(""), "");
}

}  // namespace

}  // namespace formsnare
