#include "forms/forms.h"

#include <cstdio>

#include "runtime/end_signals.h"

TApplication Application;

TMonitor Screen() { return Application.toolkit().PrimaryMonitor(); }

std::string ErrorBoxText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

TForm::TForm(std::unique_ptr<NativeWindow> window) : window_(std::move(window)) {
  window_->OnResize = Guarded([this] {
    if (OnResize) OnResize();
  });
  // Closing the window asks the application to end; the window itself goes
  // away only in the end phase.
  window_->OnCloseRequest = [] { Application.Terminate(); };
}

void TForm::RunGuarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    Application.HandleException(error);
  }
}

void TForm::SetLeft(int value) {
  ChangeBounds([value](TRect& bounds) { bounds.Left = value; });
}
void TForm::SetTop(int value) {
  ChangeBounds([value](TRect& bounds) { bounds.Top = value; });
}
void TForm::SetWidth(int value) {
  ChangeBounds([value](TRect& bounds) { bounds.Width = value; });
}
void TForm::SetHeight(int value) {
  ChangeBounds([value](TRect& bounds) { bounds.Height = value; });
}

void TForm::DoCreate() {
  RunGuarded([this] {
    if (OnCreate) OnCreate();
  });
}

void TForm::DoDestroy() {
  RunGuarded([this] {
    if (OnDestroy) OnDestroy();
  });
}

void TApplication::UseToolkit(std::unique_ptr<Toolkit> toolkit) {
  forms_.clear();
  toolkit_ = std::move(toolkit);
  toolkit_->OnEndSignal = [this] { EndBySignal(); };
  terminateRequested_ = false;
  endSignalled_ = false;
}

void TApplication::Initialize() { toolkit_->Initialize(); }

void TApplication::Run() { toolkit_->RunLoop(); }

void TApplication::Terminate() {
  if (terminateRequested_) return;
  terminateRequested_ = true;
  toolkit_->PostQuit();
}

void TApplication::StartTimer(int milliseconds, std::function<void()> handler) {
  toolkit_->OnTimer = std::move(handler);
  toolkit_->StartTimer(milliseconds);
}

bool TApplication::EndSignalled() const { return endSignalled_ || EndSignalArrived(); }

void TApplication::EndBySignal() {
  endSignalled_ = true;
  Terminate();
  // An error box waiting for the user would hold the end off for ever.
  toolkit_->CloseErrorBox();
}

void TApplication::DestroyForms() {
  while (!forms_.empty()) {
    forms_.back()->DoDestroy();
    forms_.pop_back();
  }
}

void TApplication::HandleException(const std::exception& error) {
  std::string text = ErrorBoxText(error.what());
  std::fprintf(stderr, "formsnare: %s\n", text.c_str());
  if (!EndSignalled()) toolkit_->ShowErrorBox(Title, text);
}
