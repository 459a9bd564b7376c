// The application object and its forms, free of any toolkit. A Toolkit
// (GTK in the program, a scripted stand-in in the tests) supplies the native
// window, the browser control, the event loop and the error box; it only
// raises events, and the application and its forms decide what they mean.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/rect.h"
#include "forms/web_browser.h"

// A monitor: its whole area, and the part of it that windows may use (less
// panels and docks), in the screen's coordinates.
struct TMonitor {
  TRect Geometry;
  TRect WorkArea;
};

enum class TColor { clBtnFace, clWindow };

// What a form needs of the toolkit's top-level window. Left, Top, Width and
// Height are the window's position on the screen and its size.
class NativeWindow {
 public:
  virtual ~NativeWindow() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetColor(TColor color) = 0;
  virtual TRect Bounds() const = 0;
  virtual void SetBounds(const TRect& bounds) = 0;
  // The size of the window's client area, where its controls sit (Left
  // and Top are 0): the window less any frame, title bar or shadow.
  virtual TRect ClientArea() const = 0;
  virtual void Show() = 0;

  // Raised by the toolkit: the window's client area got a (new) size.
  std::function<void()> OnResize;
  // Raised by the toolkit: the user or the system asked the window to close.
  std::function<void()> OnCloseRequest;
};

class Toolkit {
 public:
  virtual ~Toolkit() = default;
  // Starts the toolkit; raises an Exception when it cannot (no display).
  virtual void Initialize() = 0;
  virtual std::unique_ptr<NativeWindow> CreateWindow() = 0;
  virtual std::unique_ptr<TWebBrowser> CreateWebBrowser(NativeWindow& parent) = 0;
  virtual TMonitor PrimaryMonitor() = 0;
  // How much larger than the usual 96 dots per inch the desktop draws its
  // text (1 when it does not).
  virtual double TextScale() = 0;
  // Runs the event loop until it reaches an end request made by PostQuit.
  virtual void RunLoop() = 0;
  // Queues the end request; events queued before it are still handled, and
  // a nested loop (the error box) that is running is ended too.
  virtual void PostQuit() = 0;
  // A modal error box with the error icon and an OK button.
  virtual void ShowErrorBox(const std::string& caption, const std::string& text) = 0;
  // Closes the error box that is open, if one is.
  virtual void CloseErrorBox() = 0;
  // Raises OnTimer once, after the given time.
  virtual void StartTimer(int milliseconds) = 0;

  // Raised by the toolkit: the process was asked to end (SIGTERM, SIGINT, SIGHUP).
  std::function<void()> OnEndSignal;
  // Raised by the toolkit: the time given to StartTimer has passed.
  std::function<void()> OnTimer;
};

class TForm {
 public:
  explicit TForm(std::unique_ptr<NativeWindow> window);
  virtual ~TForm() = default;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  int Left() const { return window_->Bounds().Left; }
  int Top() const { return window_->Bounds().Top; }
  int Width() const { return window_->Bounds().Width; }
  int Height() const { return window_->Bounds().Height; }
  void SetLeft(int value);
  void SetTop(int value);
  void SetWidth(int value);
  void SetHeight(int value);
  void SetCaption(const std::string& caption) { window_->SetCaption(caption); }
  void SetColor(TColor color) { window_->SetColor(color); }

  NativeWindow& Window() { return *window_; }

  std::function<void()> OnCreate;
  std::function<void()> OnDestroy;
  std::function<void()> OnResize;

 protected:
  // An event handler as the form runs it: an error escaping the handler is
  // shown in the application's error box, and the event returns normally.
  template <class Handler>
  static auto Guarded(Handler handler) {
    return [handler = std::move(handler)](auto&&... arguments) {
      RunGuarded([&] { handler(std::forward<decltype(arguments)>(arguments)...); });
    };
  }
  static void RunGuarded(const std::function<void()>& handler);

 private:
  friend class TApplication;
  template <class Change>
  void ChangeBounds(Change change) {
    TRect bounds = window_->Bounds();
    change(bounds);
    window_->SetBounds(bounds);
  }
  void DoCreate();
  void DoDestroy();
  void Show() { window_->Show(); }

  std::unique_ptr<NativeWindow> window_;
};

class TApplication {
 public:
  std::string Title;

  void UseToolkit(std::unique_ptr<Toolkit> toolkit);
  Toolkit& toolkit() { return *toolkit_; }

  void Initialize();
  // Builds a form (the toolkit and `arguments` go to its constructor), runs
  // its create handler, and shows it.
  template <class T, class... Arguments>
  void CreateForm(T*& reference, Arguments&&... arguments) {
    auto form = std::make_unique<T>(*toolkit_, std::forward<Arguments>(arguments)...);
    reference = form.get();
    forms_.push_back(std::move(form));
    reference->DoCreate();
    reference->Show();
  }
  // The event loop, until an end request is reached.
  void Run();
  // Asks the application to end; the caller runs on to its end.
  void Terminate();
  // Runs `handler` once, after the given time.
  void StartTimer(int milliseconds, std::function<void()> handler);
  // Whether the process has been asked to end by a signal: then that is
  // what the run reports, whatever else happens afterwards.
  bool EndSignalled() const;
  // The end phase: each form's destroy handler runs, then the form goes away.
  void DestroyForms();

  // Shows an error that escaped an event handler in the error box (and on
  // standard error). Once the process has been asked to end, no box waits
  // for a user: the description goes to standard error alone.
  void HandleException(const std::exception& error);

 private:
  std::unique_ptr<Toolkit> toolkit_;
  std::vector<std::unique_ptr<TForm>> forms_;
  void EndBySignal();

  bool terminateRequested_ = false;
  bool endSignalled_ = false;
};

extern TApplication Application;

TMonitor Screen();

// The error box's text: the message, with a full stop added when its last
// character sorts after ".".
std::string ErrorBoxText(const std::string& message);
