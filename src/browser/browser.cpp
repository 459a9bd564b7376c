#include "browser/browser.h"

#include "platform/command_line.h"
#include "support/numbers.h"
#include "support/parsing.h"
#include "support/results.h"

TForm1* Form1 = nullptr;
int32_t NavigateCount = 0;
bool NavigateFailed = false;

namespace {

// The window as designed; FormCreate replaces the position at once.
constexpr TRect DesignBounds{1293, 289, 250, 330};
constexpr TRect DesignBrowserBounds{8, 8, 225, 174};

int MethodsModeParameter() {
  int32_t mode = BodyThenQuery;
  if (ParamCount() >= 7) mode = NumberOr(ParamStr(7), BodyThenQuery);
  return mode > QueryOnly ? QueryOnly : mode;
}

}  // namespace

TForm1::TForm1(Toolkit& toolkit) : TForm(toolkit.CreateWindow()) {
  SetCaption("Form Snare - by Vandrel");
  SetColor(TColor::clBtnFace);
  Window().SetBounds(DesignBounds);
  WebBrowser1 = toolkit.CreateWebBrowser(Window());
  WebBrowser1->SetBounds(DesignBrowserBounds.Left, DesignBrowserBounds.Top,
                         DesignBrowserBounds.Width, DesignBrowserBounds.Height);
  WebBrowser1->OnBeforeNavigate2 = [this](TWebBrowser& sender, const std::string& url,
                                          const std::string& postData, bool& cancel) {
    WebBrowser1BeforeNavigate2(sender, url, postData, cancel);
  };
  WebBrowser1->OnNavigateError = [this](TWebBrowser& sender, const std::string& url,
                                        bool& cancel) {
    WebBrowser1NavigateError(sender, url, cancel);
  };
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
  // Placed from the design size: the size parameters come only later.
  TScreenSize screen = Screen();
  SetLeft(screen.Width / 2 - Width() / 2);
  SetTop(screen.Height / 4 - (Height() * 3) / 4);

  WebBrowser1->Navigate2(ParamStr(1));
  if (NavigateFailed) {
    Application.Terminate();
    return;
  }
  if (ParamCount() >= 2) SetWidth(NumberOr(ParamStr(2), Width()));
  if (ParamCount() >= 3) SetHeight(NumberOr(ParamStr(3), Height()));
  if (ParamCount() >= 4) SetLeft(NumberOr(ParamStr(4), Left()));
  if (ParamCount() >= 5) SetTop(NumberOr(ParamStr(5), Top()));
}

void TForm1::FormResize() {
  int width = Width() - 2 * WebBrowser1->Left() - 8;
  int height = Height() - 2 * WebBrowser1->Top() - 28;
  WebBrowser1->SetBounds(WebBrowser1->Left(), WebBrowser1->Top(), width < 0 ? 0 : width,
                         height < 0 ? 0 : height);
}

void TForm1::WebBrowser1BeforeNavigate2(TWebBrowser&, const std::string& URL,
                                        const std::string& PostData, bool& Cancel) {
  ++NavigateCount;
  if (NavigateCount < 2) return;  // the start page itself loads
  CollectSubmission(PostData, URL, MethodsModeParameter());
  ResultText_ = ComposeResult();
  Cancel = true;  // nothing is sent anywhere
  Application.Terminate();
}

void TForm1::WebBrowser1NavigateError(TWebBrowser&, const std::string& URL, bool& Cancel) {
  NavigateFailed = true;
  Cancel = true;  // no error page of the control's own
  ResultText_ = ComposeErrorResult(URL);
  Application.Terminate();
}

void TForm1::FormDestroy() {
  if (ResultText_.empty()) ResultText_ = ComposeWarningResult();
  WriteResult(ResultText_);
}

void RunWindowBranch() {
  Application.Initialize();
  Application.Title = "Form Snare";
  Application.CreateForm(Form1);
  Application.Run();
}
