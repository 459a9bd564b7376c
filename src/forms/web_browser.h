// TWebBrowser: the web browser control as the capture window sees it.
// A small interface: the real control (WebKitGTK) and the scripted stand-in
// of the tests both implement it. The control only raises its events; what
// they mean, and what happens when a handler fails, is the window's business.
#pragma once

#include <functional>
#include <string>

#include "forms/rect.h"

class TWebBrowser {
 public:
  // URL: the navigation's target. PostData: the request body's bytes, empty
  // for a navigation without one. Cancel: set it to stop the navigation.
  using TBeforeNavigate2 = std::function<void(TWebBrowser& Sender, const std::string& URL,
                                              const std::string& PostData, bool& Cancel)>;
  // URL: the navigation that failed. Cancel: set it to suppress the error page.
  using TNavigateError =
      std::function<void(TWebBrowser& Sender, const std::string& URL, bool& Cancel)>;
  // URL: the page that can no longer be shown (a helper process of the
  // engine died).
  using TPageLost = std::function<void(TWebBrowser& Sender, const std::string& URL)>;

  virtual ~TWebBrowser() = default;

  // Starts a navigation; events may be raised before it returns.
  virtual void Navigate2(const std::string& url) = 0;
  // Shows an HTML page given as text in `encoding`, as if it had been
  // loaded from `baseUrl`.
  virtual void LoadPage(std::string html, const std::string& encoding, const std::string& baseUrl) = 0;

  // The character encoding of the latest navigation's submitted text: the
  // submitting form's, else the page's ("UTF-8" when unknown).
  virtual std::string SubmissionEncoding() const = 0;

  // Position inside the window's client area, and size.
  virtual TRect Bounds() const = 0;
  virtual void SetBounds(const TRect& bounds) = 0;

  TBeforeNavigate2 OnBeforeNavigate2;
  TNavigateError OnNavigateError;
  TPageLost OnPageLost;
};
