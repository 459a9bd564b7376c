// The capture session: loads the caller's page, lets its first navigation
// pass, and turns what happens next into the run's one outcome.
#pragma once

#include <optional>
#include <string>

#include "capture/outcome.h"
#include "capture/toolkit.h"
#include "cli/options.h"

// The window's title when the caller gives none, and the error box's.
inline constexpr const char* DefaultWindowTitle = "Form Snare - by Vandrel";
inline constexpr const char* ErrorBoxTitle = "Form Snare";

class CaptureSession final : public CaptureEvents {
 public:
  // `page`: the page's text when it comes on standard input.
  explicit CaptureSession(const Options& options, std::string page = {});

  // Places the window, starts the load and shows the window. The caller
  // then runs the window's event loop, which ends once there is an outcome
  // (or an error the session cannot recover from).
  void Open(Window& window, WebView& view);

  // The first of: a capture, a cancel, the window closed, a signal, the
  // timeout, a failed load. A run that ended with none of them was closed.
  Outcome TakeOutcome();
  bool HasOutcome() const { return outcome_.has_value(); }

  bool OnNavigation(const std::string& url, std::string body) override;
  bool OnLoadFailed(const std::string& url, const std::string& reason) override;
  void OnPageLost(const std::string& url, const std::string& reason) override;
  void OnPreferredSize(int width, int height) override;
  void OnResized() override;
  void OnCloseRequested() override;
  void OnEndSignal() override;
  void OnTimer() override;

 private:
  void PlaceAndLoad();
  void Capture(const std::string& url, std::string& body);
  // Records the run's outcome, unless it has one, and asks the loop to end.
  void Settle(Outcome outcome);
  // An outcome without a submission: the start page's URL, as the caller gave it.
  Outcome Unsubmitted(Outcome::Kind kind) const;
  // Whether the process has been asked to end by a signal, handled or not
  // yet: then that is the outcome, whatever else happens afterwards.
  bool EndSignalled() const;
  // Runs an event's handler: an error that escapes it is shown in the error
  // box (and on standard error), and the event returns normally.
  template <class Handler>
  void Guarded(Handler handler);

  const Options options_;
  std::string page_;         // handed to the web view at the start
  std::string pageAddress_;  // where a page from standard input is shown
  Window* window_ = nullptr;
  WebView* view_ = nullptr;
  bool startPageSeen_ = false;  // its navigation passes
  bool fitted_ = false;         // --fit: the window has taken the page's size
  bool signalled_ = false;
  bool decoding_ = false;  // the outcome waits for the engine's decoding
  std::optional<Outcome> outcome_;
};

// The error box's text: the message, with a full stop added when its last
// character sorts after ".".
std::string ErrorBoxText(const std::string& message);
