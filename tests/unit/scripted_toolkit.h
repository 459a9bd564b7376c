// Stand-ins for the toolkit: a window that remembers its geometry and what
// was asked of it, and a web view that records its loads. The tests raise
// the toolkit's events by calling the session's handlers, as the toolkit does.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "capture/toolkit.h"

namespace formsnare {

// The two classes keep what the session asks of them in public fields, which a test reads between
// steps. The window also calls back into the session: Show, and a SetBounds that changes the size
// of a shown window, raise OnResized before they return. RunLoop returns at once, so the test
// carries on and raises the other events itself. The web view answers nothing on its own: it keeps
// the DecodeTexts callback for the test to call, and runs duringLoad inside Load.
class ScriptedWindow : public Window {
 public:
  Monitor PrimaryMonitor() const override { return monitor; }
  double TextScale() const override { return textScale; }
  void SetTitle(const std::string& text) override { title = text; }
  Rect Bounds() const override { return bounds; }
  // There is no frame here, so a page 500 wide needs a window of 508: the view's inset and nothing
  // more.
  Rect ClientArea() const override { return {0, 0, bounds.width, bounds.height}; }
  void SetBounds(const Rect& value) override {
    // Compared before the new bounds are stored; a move alone raises no event.
    bool resized = value.width != bounds.width || value.height != bounds.height;
    bounds = value;
    if (shown && resized && events) events->OnResized();
  }
  void Show() override {
    shown = true;
    if (events) events->OnResized();
  }
  void RunLoop() override {}
  // Only counted, so a test can tell one request to end from two.
  void Quit() override { ++endRequests; }
  void ListenToInput() override { listening = true; }
  void StartTimer(int milliseconds) override {
    timerMilliseconds = milliseconds;
    ++timersStarted;
  }
  void ShowErrorBox(const std::string& caption, const std::string& text) override {
    errorBoxes.emplace_back(caption, text);
  }
  void CloseErrorBox() override { ++errorBoxesClosed; }

  // Not owned; it must be set before the session opens the window, or no resize is reported.
  CaptureEvents* events = nullptr;
  Monitor monitor{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}};
  double textScale = 1;
  std::string title;
  Rect bounds;
  bool shown = false;
  int endRequests = 0;
  int errorBoxesClosed = 0;
  int timerMilliseconds = 0;  // 0: no timer started
  int timersStarted = 0;
  bool listening = false;
  std::vector<std::pair<std::string, std::string>> errorBoxes;
};

class ScriptedWebView : public WebView {
 public:
  void Load(const std::string& url) override {
    // Recorded before the hook runs, so the address stays in the list even when duringLoad throws.
    loaded.push_back(url);
    if (duringLoad) duringLoad();
  }
  void LoadHtml(std::string html, const std::string& encoding, const std::string& baseAddress) override {
    loadedPage = std::move(html);
    pageEncoding = encoding;
    loaded.push_back(baseAddress);
  }
  void DecodeTexts(const std::vector<std::pair<std::string, std::string>>& texts, DecodedTexts done) override {
    // Thrown before anything is stored, so an earlier request and its callback stay as they were.
    if (!decodeError.empty()) throw std::runtime_error(decodeError);
    toDecode = texts;
    decoded = std::move(done);
  }
  void PrefillFields(const std::vector<std::pair<std::string, std::string>>& values) override { fills = values; }
  void ReportPreferredSize() override { sizeAsked = true; }
  void OfferPathChoosers() override { choosersOffered = true; }
  void ShowTimeLeft(int milliseconds, bool moreTime) override { timeShown.emplace_back(milliseconds, moreTime); }
  void UpdateForm(const std::string& update) override { updates.push_back(update); }
  Rect Bounds() const override { return bounds; }
  void SetBounds(const Rect& value) override { bounds = value; }

  Rect bounds;
  std::vector<std::pair<std::string, std::string>> fills;
  bool sizeAsked = false;
  bool choosersOffered = false;
  std::vector<std::pair<int, bool>> timeShown;                // each ShowTimeLeft
  std::vector<std::string> updates;                           // each UpdateForm
  std::vector<std::pair<std::string, std::string>> toDecode;  // the latest DecodeTexts
  DecodedTexts decoded;                                       // and its answer, for the test to give
  std::string decodeError;                                    // not empty: DecodeTexts fails with it
  std::string loadedPage, pageEncoding;
  std::vector<std::string> loaded;
  std::function<void()> duringLoad;
};

}  // namespace formsnare
