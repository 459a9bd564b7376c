// The capture window: loads the caller's URL, lets the first navigation
// pass, and turns the next one into the run's result.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "forms/forms.h"
#include "forms/web_browser.h"
#include "support/parameters.h"

class TForm1 : public TForm {
 public:
  // `page`: the page's text when it comes on standard input.
  TForm1(Toolkit& toolkit, const Parameters& parameters, std::string page = {});
  ~TForm1() override;

  std::unique_ptr<TWebBrowser> WebBrowser1;

  void FormCreate();
  void FormResize();
  void FormDestroy();
  // --timeout: the time has passed.
  void FormTimeout();
  void WebBrowser1BeforeNavigate2(TWebBrowser& Sender, const std::string& URL,
                                  const std::string& PostData, bool& Cancel);
  void WebBrowser1NavigateError(TWebBrowser& Sender, const std::string& URL, bool& Cancel);

  const std::string& ResultText() const { return ResultText_; }

 private:
  // Keeps the window within the monitor's work area (see FormCreate).
  void KeepOnMonitor(const TRect& workArea);

  const Parameters parameters_;
  std::string page_;         // handed to the control at the start
  std::string pageAddress_;  // where a page from standard input is shown
  std::string ResultText_;  // empty until a result has been composed
};

extern TForm1* Form1;
extern int32_t NavigateCount;  // OnBeforeNavigate2 events seen so far
extern bool NavigateFailed;    // a navigation error has been reported

// Sets up the application, creates and shows the capture window, and runs
// the event loop until an end request is reached.
// `page`: the page's text when it comes on standard input.
void RunWindowBranch(const Parameters& parameters, std::string page = {});
