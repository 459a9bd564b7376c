// The capture session: loads the caller's page, lets its first navigation
// pass, and turns what happens next into the run's one outcome.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "capture/form_update.h"
#include "capture/outcome.h"
#include "capture/submission.h"
#include "capture/toolkit.h"

namespace formsnare {

// The window's title when the caller gives none, and the error box's.
inline constexpr const char* DefaultWindowTitle = "Form Snare - by Vandrel";
// A form the program builds itself is titled with the program's name.
inline constexpr const char* BuiltFormTitle = "Formsnare";
inline constexpr const char* ErrorBoxTitle = "Form Snare";

// What the caller asked of the run, as far as the window and the capture go.
struct CaptureSettings {
  std::string address;               // the page's URL or file, exactly as the caller gave it
  bool pageOnStandardInput = false;  // the page's text is handed to the session
  // The window's outer size and position; empty: the window keeps its own.
  std::optional<int32_t> width, height, left, top;
  Methods methods = Methods::BodyThenQuery;  // which of the submission's pairs count
  bool decodeTexts = false;                  // the result gives the texts decoded (JSON)
  std::optional<int> timeoutMilliseconds;
  std::string title = DefaultWindowTitle;
  // Controls named as the first of a pair get the second as their value.
  std::vector<std::pair<std::string, std::string>> fills;
  bool fit = false;        // the window takes the page's own size
  bool builtForm = false;  // the page is the program's own form (from --field)
  // The program's own form offers to give the time again (--timeout-extendable).
  bool moreTime = false;
  // The program's own form takes the caller's updates on standard input (--listen).
  bool listen = false;
  // A submission whose values may not go yet: the update that shows the
  // page why, the window staying open; nothing lets them go.
  std::function<std::optional<std::string>(const Outcome&)> refusal;
};

class CaptureSession final : public CaptureEvents {
 public:
  // `page`: the page's text when it comes on standard input.
  explicit CaptureSession(CaptureSettings settings, std::string page = {});

  // Places the window, starts the load and shows the window. The caller
  // then runs the window's event loop, which ends once there is an outcome
  // (or an error the session cannot recover from).
  void Open(Window& window, WebView& view);

  // The first of: a capture, a cancel, the window closed, a signal, the
  // timeout, a failed load. A run that ended with none of them was closed.
  Outcome TakeOutcome();
  bool HasOutcome() const { return outcome_.has_value(); }

  bool OnNavigation(Navigation navigation) noexcept override;
  void OnLoadFailed(const std::string& url, const std::string& reason) noexcept override;
  void OnPageLost(const std::string& url, const std::string& reason) noexcept override;
  void OnPreferredSize(int width, int height) noexcept override;
  void OnMoreTimeAsked() noexcept override;
  void OnInput(std::string_view bytes) noexcept override;
  void OnInputEnded() noexcept override;
  void OnResized() noexcept override;
  void OnCloseRequested() noexcept override;
  void OnEndSignal() noexcept override;
  void OnTimer() noexcept override;

 private:
  void PlaceAndLoad();
  void Capture(Navigation& navigation);
  void FailLoad(const std::string& url, const std::string& reason);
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
  void Guarded(Handler handler) noexcept;

  const CaptureSettings settings_;
  std::string page_;         // handed to the web view at the start
  std::string pageAddress_;  // where a page from standard input is shown
  // Where the program's own form is shown: the root, whatever the caller's
  // folder. The page's sandbox then needs no folder of the caller's (a
  // page process started ahead of the run has none), and the form reads
  // nothing there; its results name the caller's folder, pageAddress_.
  std::string builtFormAddress_;
  Window* window_ = nullptr;
  WebView* view_ = nullptr;
  bool startPageSeen_ = false;  // its navigation passes
  void GrowTo(int pageHeight);
  void TakeUpdate(std::string_view line);
  void TooLongUpdate();
  LineCollector input_;  // --listen: standard input's lines
  int inputLines_ = 0;   // ... read so far
  bool fitted_ = false;  // --fit: the window has taken the page's size
  bool signalled_ = false;
  bool decoding_ = false;  // the outcome waits for the engine's decoding
  std::optional<Outcome> outcome_;
};

// The error box's text: the message, with a full stop added when its last
// character sorts after ".".
std::string ErrorBoxText(const std::string& message);

}  // namespace formsnare
