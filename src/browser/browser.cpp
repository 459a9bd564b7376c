#include "browser/browser.h"

#include <algorithm>

#include "support/json_result.h"
#include "support/parsing.h"
#include "support/results.h"
#include "support/start_page.h"

TForm1* Form1 = nullptr;
int32_t NavigateCount = 0;
bool NavigateFailed = false;

namespace {

// The window as designed (at 96 dots per inch); FormCreate replaces the
// position at once.
constexpr TRect DesignBounds{1293, 289, 250, 330};
constexpr TRect DesignBrowserBounds{8, 8, 225, 174};

// The design size grown with the desktop's text, so that a page whose text
// is drawn larger still fits.
TRect ScaledDesign(double textScale) {
  TRect bounds = DesignBounds;
  if (textScale > 1) {
    bounds.Width = static_cast<int>(bounds.Width * textScale + 0.5);
    bounds.Height = static_cast<int>(bounds.Height * textScale + 0.5);
  }
  return bounds;
}


}  // namespace

TForm1::TForm1(Toolkit& toolkit, const Parameters& parameters, std::string page)
    : TForm(toolkit.CreateWindow()), parameters_(parameters), page_(std::move(page)) {
  SetCaption(parameters.title.value_or("Form Snare - by Vandrel"));
  SetColor(TColor::clBtnFace);
  Window().SetBounds(ScaledDesign(toolkit.TextScale()));
  WebBrowser1 = toolkit.CreateWebBrowser(Window());
  WebBrowser1->SetBounds(DesignBrowserBounds);
  WebBrowser1->OnBeforeNavigate2 = Guarded([this](TWebBrowser& sender, const std::string& url,
                                                  const std::string& postData, bool& cancel) {
    WebBrowser1BeforeNavigate2(sender, url, postData, cancel);
  });
  WebBrowser1->OnNavigateError =
      Guarded([this](TWebBrowser& sender, const std::string& url, bool& cancel) {
        WebBrowser1NavigateError(sender, url, cancel);
      });
  // A page whose engine process died can never be submitted: it ends the
  // run as a failed navigation to that page does.
  WebBrowser1->OnPageLost = Guarded([this](TWebBrowser& sender, const std::string& url) {
    bool cancel = false;
    WebBrowser1NavigateError(sender, url, cancel);
  });
  OnCreate = [this] { FormCreate(); };
  OnDestroy = [this] { FormDestroy(); };
  OnResize = [this] { FormResize(); };
}

TForm1::~TForm1() {
  // The control goes before the window that holds it.
  WebBrowser1.reset();
}

void TForm1::FormCreate() {
  SetColor(TColor::clWindow);
  if (parameters_.timeoutMilliseconds)
    Application.StartTimer(*parameters_.timeoutMilliseconds, Guarded([this] { FormTimeout(); }));
  // Placed on the primary monitor from the design size: the size
  // parameters come only later.
  const TMonitor monitor = Screen();
  SetLeft(monitor.Geometry.Left + monitor.Geometry.Width / 2 - Width() / 2);
  SetTop(monitor.Geometry.Top + monitor.Geometry.Height / 4 - (Height() * 3) / 4);

  if (parameters_.pageOnStandardInput) {
    pageAddress_ = CurrentDirectoryUrl();
    const std::string encoding = DeclaredEncoding(page_);
    WebBrowser1->LoadPage(std::move(page_), encoding, pageAddress_);
  } else {
    WebBrowser1->Navigate2(parameters_.url);
  }
  if (NavigateFailed) {
    KeepOnMonitor(monitor.WorkArea);
    Application.Terminate();
    return;
  }
  if (parameters_.width) SetWidth(*parameters_.width);
  if (parameters_.height) SetHeight(*parameters_.height);
  if (parameters_.left) SetLeft(*parameters_.left);
  if (parameters_.top) SetTop(*parameters_.top);
  KeepOnMonitor(monitor.WorkArea);
}

void TForm1::KeepOnMonitor(const TRect& workArea) {
  // A window larger than the work area could never be seen whole; a
  // computed position that puts the caption off the screen could never be
  // moved back where there is no window manager. Positions the caller gave
  // are honoured as they are.
  if (workArea.Width <= 0 || workArea.Height <= 0) return;
  if (Width() > workArea.Width) SetWidth(workArea.Width);
  if (Height() > workArea.Height) SetHeight(workArea.Height);
  // (The window fits by now, so each range below is not empty.)
  if (!parameters_.left)
    SetLeft(std::clamp(Left(), workArea.Left, workArea.Left + workArea.Width - Width()));
  if (!parameters_.top)
    SetTop(std::clamp(Top(), workArea.Top, workArea.Top + workArea.Height - Height()));
}

void TForm1::FormResize() {
  // The control keeps its inset at the left and top and fills the client
  // area to its right and bottom edges.
  TRect bounds = WebBrowser1->Bounds();
  const TRect client = Window().ClientArea();
  bounds.Width = std::max(0, client.Width - bounds.Left);
  bounds.Height = std::max(0, client.Height - bounds.Top);
  WebBrowser1->SetBounds(bounds);
}

void TForm1::WebBrowser1BeforeNavigate2(TWebBrowser&, const std::string& URL,
                                        const std::string& PostData, bool& Cancel) {
  ++NavigateCount;
  if (NavigateCount < 2) return;  // the start page itself loads
  // Nothing is sent anywhere, whatever happens below.
  Cancel = true;
  // Asked to end by a signal: the window is closed, and that is the result.
  if (Application.EndSignalled()) return;
  if (parameters_.json) {
    auto pairs = SubmittedPairs(PostData, URL, parameters_.methodsMode);
    bool cancelled = false;
    for (const auto& [name, value] : pairs) cancelled = cancelled || IsCancelEntry(name, value);
    ResultText_ = ComposeJsonResult(cancelled ? RunStatus::Cancelled : RunStatus::Submitted, URL, pairs,
                                    WebBrowser1->SubmissionEncoding(), "");
  } else {
    CollectSubmission(PostData, URL, parameters_.methodsMode);
    ResultText_ = ComposeResult();
  }
  Application.Terminate();
}

void TForm1::WebBrowser1NavigateError(TWebBrowser&, const std::string& FailedURL, bool& Cancel) {
  // A page from standard input that fails is named as the caller named it.
  const std::string& URL = parameters_.pageOnStandardInput && FailedURL == pageAddress_ ? parameters_.url
                                                                                         : FailedURL;
  NavigateFailed = true;
  Cancel = true;  // no error page of the control's own
  // Asked to end by a signal: the engine's helpers may die of the same
  // signal, which is no failure of the page.
  if (Application.EndSignalled()) return;
  ResultText_ = parameters_.json ? ComposeJsonResult(RunStatus::Error, URL, {}, "", ErrorDetail)
                                 : ComposeErrorResult(URL);
  Application.Terminate();
}

void TForm1::FormTimeout() {
  if (!ResultText_.empty() || Application.EndSignalled()) return;  // the run has its result
  ResultText_ = parameters_.json
                    ? ComposeJsonResult(RunStatus::Timeout, parameters_.url, {}, "", TimeoutDetail)
                    : ComposeTimeoutResult();
  Application.Terminate();
}

void TForm1::FormDestroy() {
  if (ResultText_.empty())
    ResultText_ = parameters_.json
                      ? ComposeJsonResult(RunStatus::Closed, parameters_.url, {}, "", WarningDetail)
                      : ComposeWarningResult();
  WriteResult(ResultText_);
}

void RunWindowBranch(const Parameters& parameters, std::string page) {
  NavigateCount = 0;
  NavigateFailed = false;
  Application.Initialize();
  Application.Title = "Form Snare";
  Application.CreateForm(Form1, parameters, std::move(page));
  Application.Run();
}
