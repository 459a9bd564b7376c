// A stand-in for the GUI toolkit: a window that remembers its geometry, a
// browser control whose navigations the test raises by hand, and an error
// box and end request that are only recorded.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/forms.h"

class ScriptedWindow : public NativeWindow {
 public:
  void SetCaption(const std::string& text) override { caption = text; }
  void SetColor(TColor value) override { color = value; }
  TRect Bounds() const override { return bounds; }
  TRect ClientArea() const override { return {0, 0, bounds.Width, bounds.Height}; }
  void SetBounds(const TRect& value) override {
    bool resized = value.Width != bounds.Width || value.Height != bounds.Height;
    bounds = value;
    if (shown && resized && OnResize) OnResize();
  }
  void Show() override {
    shown = true;
    if (OnResize) OnResize();
  }

  std::string caption;
  TColor color = TColor::clBtnFace;
  TRect bounds;
  bool shown = false;
};

class ScriptedBrowser : public TWebBrowser {
 public:
  void Navigate2(const std::string& url) override {
    navigated.push_back(url);
    if (duringNavigate2) duringNavigate2(*this);
  }
  void LoadPage(std::string html, const std::string&, const std::string& baseUrl) override {
    loadedPage = std::move(html);
    navigated.push_back(baseUrl);
  }
  TRect Bounds() const override { return bounds; }
  void SetBounds(const TRect& value) override { bounds = value; }
  std::string SubmissionEncoding() const override { return encoding; }

  // Raises the control's events as the real control would; gives Cancel.
  bool BeforeNavigate(const std::string& url, const std::string& body = "") {
    bool cancel = false;
    if (OnBeforeNavigate2) OnBeforeNavigate2(*this, url, body, cancel);
    return cancel;
  }
  bool NavigateError(const std::string& url) {
    bool cancel = false;
    if (OnNavigateError) OnNavigateError(*this, url, cancel);
    return cancel;
  }
  void PageLost(const std::string& url) {
    if (OnPageLost) OnPageLost(*this, url);
  }

  TRect bounds;
  std::string encoding = "UTF-8";
  std::string loadedPage;
  std::vector<std::string> navigated;
  std::function<void(ScriptedBrowser&)> duringNavigate2;
};

class ScriptedToolkit : public Toolkit {
 public:
  void Initialize() override {}
  std::unique_ptr<NativeWindow> CreateWindow() override {
    auto created = std::make_unique<ScriptedWindow>();
    window = created.get();
    return created;
  }
  std::unique_ptr<TWebBrowser> CreateWebBrowser(NativeWindow&) override {
    auto created = std::make_unique<ScriptedBrowser>();
    created->duringNavigate2 = duringNavigate2;
    browser = created.get();
    return created;
  }
  TMonitor PrimaryMonitor() override { return monitor; }
  double TextScale() override { return textScale; }
  void RunLoop() override {}
  void PostQuit() override { ++endRequests; }
  void ShowErrorBox(const std::string& caption, const std::string& text) override {
    errorBoxes.emplace_back(caption, text);
  }
  void CloseErrorBox() override { ++errorBoxesClosed; }
  void StartTimer(int milliseconds) override { timerMilliseconds = milliseconds; }

  TMonitor monitor{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}};
  double textScale = 1;
  std::function<void(ScriptedBrowser&)> duringNavigate2;
  ScriptedWindow* window = nullptr;
  ScriptedBrowser* browser = nullptr;
  int endRequests = 0;
  int errorBoxesClosed = 0;
  int timerMilliseconds = 0;  // 0: no timer started
  std::vector<std::pair<std::string, std::string>> errorBoxes;
};
