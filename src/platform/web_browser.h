// TWebBrowser: the web browser control as the capture window sees it.
// A small interface: the real control (WebKitGTK) and the scripted stand-in
// of the tests both implement it.
#pragma once

#include <functional>
#include <string>

class TWebBrowser {
 public:
  // URL: the navigation's target. PostData: the request body's bytes, empty
  // for a navigation without one. Cancel: set it to stop the navigation.
  using TBeforeNavigate2 = std::function<void(TWebBrowser& Sender, const std::string& URL,
                                              const std::string& PostData, bool& Cancel)>;
  // URL: the navigation that failed. Cancel: set it to suppress the error page.
  using TNavigateError =
      std::function<void(TWebBrowser& Sender, const std::string& URL, bool& Cancel)>;

  virtual ~TWebBrowser() = default;

  // Starts a navigation; events may be raised before it returns.
  virtual void Navigate2(const std::string& url) = 0;

  // Position inside the window's client area, and size.
  virtual void SetBounds(int left, int top, int width, int height) = 0;
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  TBeforeNavigate2 OnBeforeNavigate2;
  TNavigateError OnNavigateError;

 protected:
  // For implementations: raise an event. An error escaping the handler is
  // shown in the application's error box and the event returns normally.
  void RaiseBeforeNavigate2(const std::string& url, const std::string& postData, bool& cancel);
  void RaiseNavigateError(const std::string& url, bool& cancel);

  void StoreBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
  }

 private:
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};
