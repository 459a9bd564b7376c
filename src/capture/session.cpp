#include "capture/session.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include <glib/gi18n.h>

#include "capture/placement.h"
#include "capture/start_page.h"
#include "system/diagnostics.h"
#include "system/end_signals.h"
#include "system/text_format.h"

namespace formsnare {

std::string ErrorBoxText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

CaptureSession::CaptureSession(CaptureSettings settings, std::string page)
    : settings_(std::move(settings)), page_(std::move(page)) {}

template <class Handler>
void CaptureSession::Guarded(Handler handler) noexcept {
  std::string text;
  try {
    handler();
    return;
  } catch (const std::exception& error) {
    text = ErrorBoxText(error.what());
  } catch (...) {
    text = "An unknown error occurred.";
  }
  try {
    Warn(text);
    // Once the process has been asked to end, no box waits for a user.
    if (!EndSignalled()) window_->ShowErrorBox(ErrorBoxTitle, text);
  } catch (...) {
    // Out of memory for the message itself: the run goes on without it.
  }
}

void CaptureSession::Open(Window& window, WebView& view) {
  window_ = &window;
  view_ = &view;
  window.SetTitle(settings_.title);
  Guarded([this] { PlaceAndLoad(); });
  window.Show();
}

void CaptureSession::PlaceAndLoad() {
  if (settings_.timeoutMilliseconds) window_->StartTimer(*settings_.timeoutMilliseconds);
  const RequestedGeometry requested{settings_.width, settings_.height, settings_.left, settings_.top};
  const Monitor monitor = window_->PrimaryMonitor();
  Rect bounds = DefaultWindowBounds(monitor.geometry, window_->TextScale());
  window_->SetBounds(bounds);
  view_->SetBounds(DesignViewBounds);
  if (!settings_.fills.empty()) view_->PrefillFields(settings_.fills);
  if (settings_.fit) view_->ReportPreferredSize();
  if (settings_.builtForm) view_->OfferPathChoosers();
  if (settings_.builtForm && settings_.listen) window_->ListenToInput();
  if (settings_.builtForm && settings_.timeoutMilliseconds)
    view_->ShowTimeLeft(*settings_.timeoutMilliseconds, settings_.moreTime);

  if (settings_.pageOnStandardInput) {
    pageAddress_ = CurrentDirectoryUrl();
    if (settings_.builtForm) builtFormAddress_ = "file:///";
    const std::string encoding = DeclaredEncoding(page_);
    view_->LoadHtml(std::move(page_), encoding, settings_.builtForm ? builtFormAddress_ : pageAddress_);
  } else if (auto problem = UnloadableAddress(settings_.address)) {
    FailLoad(settings_.address, *problem);
  } else {
    view_->Load(settings_.address);
  }
  // The size parameters come once the load has started, and not at all
  // when it has failed already.
  if (!(outcome_ && outcome_->kind == Outcome::Kind::LoadFailed)) bounds = WithRequestedGeometry(bounds, requested);
  // The program's own form is a dialog: centred on the work area, where a
  // place is not given (sized to the form, it is centred again then).
  if (settings_.builtForm) {
    const Rect& area = monitor.workArea.width > 0 && monitor.workArea.height > 0 ? monitor.workArea : monitor.geometry;
    bounds = WithRequestedGeometry(CentredIn(area, bounds.width, bounds.height),
                                   {std::nullopt, std::nullopt, settings_.left, settings_.top});
  }
  window_->SetBounds(KeptOnWorkArea(bounds, monitor.workArea, requested));
}

Outcome CaptureSession::TakeOutcome() {
  if (!outcome_) outcome_ = Unsubmitted(signalled_ ? Outcome::Kind::Signalled : Outcome::Kind::Closed);
  return std::move(*outcome_);
}

Outcome CaptureSession::Unsubmitted(Outcome::Kind kind) const { return UnsubmittedOutcome(kind, settings_.address); }

bool CaptureSession::EndSignalled() const { return signalled_ || EndSignalArrived(); }

void CaptureSession::Settle(Outcome outcome) {
  if (outcome_) {
    // A submission still being decoded ends now, read as well as can be.
    if (decoding_) {
      decoding_ = false;
      window_->Quit();
    }
    return;
  }
  outcome_ = std::move(outcome);
  window_->Quit();
}

bool CaptureSession::OnNavigation(Navigation navigation) noexcept {
  if (!startPageSeen_) {
    startPageSeen_ = true;  // the start page itself loads
    return false;
  }
  // Nothing is sent anywhere, whatever happens below; and only the first
  // navigation after the start page counts, whatever frame it comes from.
  if (outcome_) return true;
  Guarded([&] {
    if (EndSignalled())
      Settle(Unsubmitted(Outcome::Kind::Signalled));
    else
      Capture(navigation);
  });
  return true;
}

void CaptureSession::Capture(Navigation& navigation) {
  if (settings_.builtForm && navigation.url == builtFormAddress_) navigation.url = pageAddress_;
  // The body is kept as it came, not copied: it may be many megabytes.
  Outcome outcome = SubmissionOutcome(navigation.url, std::move(navigation.body), settings_.methods,
                                      std::move(navigation.bodyEncoding), std::move(navigation.queryEncoding));
  // The page keeps what the user typed; the run goes on.
  if (settings_.refusal && outcome.kind == Outcome::Kind::Submitted) {
    if (std::optional<std::string> update = settings_.refusal(outcome)) {
      view_->UpdateForm(*update);
      return;
    }
  }
  // The JSON result gives the text, decoded: in any encoding but UTF-8,
  // as the engine's own decoder reads it. The run ends once it has.
  std::vector<std::pair<std::string, std::string>> texts;
  if (settings_.decodeTexts) texts = LegacyEncodedTexts(outcome);
  if (texts.empty()) {
    Settle(std::move(outcome));
    return;
  }
  // The answer comes from the event loop, never inside the call: the
  // outcome is recorded once the call has not failed.
  view_->DecodeTexts(texts, [this, texts](std::vector<EngineText> decoded) {
    if (!decoding_) return;  // the run has ended meanwhile
    decoding_ = false;
    if (decoded.size() == texts.size())
      for (size_t i = 0; i < texts.size(); ++i)
        outcome_->engineDecoded[EngineDecodedKey(texts[i].second, texts[i].first)] = std::move(decoded[i]);
    window_->Quit();
  });
  outcome_ = std::move(outcome);
  decoding_ = true;
}

void CaptureSession::FailLoad(const std::string& url, const std::string& reason) {
  // The helpers of the engine may die of the same signal that ends us:
  // that is no failure of the page.
  if (EndSignalled()) {
    Settle(Unsubmitted(Outcome::Kind::Signalled));
    return;
  }
  Outcome outcome;
  outcome.kind = Outcome::Kind::LoadFailed;
  // A page from standard input that fails is named as the caller named it.
  outcome.url =
      settings_.pageOnStandardInput && (url == pageAddress_ || (settings_.builtForm && url == builtFormAddress_))
          ? settings_.address
          : url;
  outcome.reason = reason;
  Settle(std::move(outcome));
}

void CaptureSession::OnLoadFailed(const std::string& url, const std::string& reason) noexcept {
  Guarded([&] { FailLoad(url, reason); });
}

void CaptureSession::OnPageLost(const std::string& url, const std::string& reason) noexcept {
  // A page whose engine process died can never be submitted: it ends the
  // run as a failed load of that page does.
  Guarded([&] { FailLoad(url, reason); });
}

void CaptureSession::OnPreferredSize(int width, int height) noexcept {
  if (!settings_.fit || outcome_) return;
  if (fitted_) {
    if (settings_.builtForm) Guarded([&] { GrowTo(height); });
    return;
  }
  fitted_ = true;
  // Never smaller than the design's view: a page that measures next to
  // nothing (its content placed by position) keeps a usable window.
  width = std::max(width, DesignViewBounds.width);
  height = std::max(height, DesignViewBounds.height);
  Guarded([&] {
    // The view keeps its inset; the window's frame stays as large as it is;
    // a position the caller gave stays, else the window is centred on the
    // work area, as a dialog sized to its content is.
    const Rect window = window_->Bounds(), client = window_->ClientArea(), view = view_->Bounds();
    const Monitor monitor = window_->PrimaryMonitor();
    const Rect& area = monitor.workArea.width > 0 && monitor.workArea.height > 0 ? monitor.workArea : monitor.geometry;
    Rect fitted = CentredIn(area, view.left + width + (window.width - client.width),
                            view.top + height + (window.height - client.height));
    const RequestedGeometry requested{std::nullopt, std::nullopt, settings_.left, settings_.top};
    fitted = WithRequestedGeometry(fitted, requested);
    window_->SetBounds(KeptOnWorkArea(fitted, monitor.workArea, requested));
  });
}

// The program's own form grows with the messages under its fields, so that
// OK and Cancel stay in sight: taller, never shorter (a window that shrank
// as messages went would jump under the pointer), up to the work area, in
// its place unless that takes it past the work area's bottom.
void CaptureSession::GrowTo(int pageHeight) {
  const Rect window = window_->Bounds(), client = window_->ClientArea(), view = view_->Bounds();
  Rect grown = window;
  grown.height = view.top + pageHeight + (window.height - client.height);
  if (grown.height <= window.height) return;
  const RequestedGeometry requested{std::nullopt, std::nullopt, settings_.left, settings_.top};
  window_->SetBounds(KeptOnWorkArea(grown, window_->PrimaryMonitor().workArea, requested));
}

void CaptureSession::OnResized() noexcept {
  Guarded([this] { view_->SetBounds(FilledClientArea(view_->Bounds(), window_->ClientArea())); });
}

void CaptureSession::OnCloseRequested() noexcept {
  Guarded([this] { Settle(Unsubmitted(Outcome::Kind::Closed)); });
}

void CaptureSession::OnEndSignal() noexcept {
  DrainEndSignals();  // the descriptor is quiet until the next one
  signalled_ = true;
  Guarded([this] {
    Settle(Unsubmitted(Outcome::Kind::Signalled));
    // An error box waiting for the user would hold the end off for ever.
    window_->CloseErrorBox();
  });
}

// --listen: each line of standard input an update of the form; a line that
// is not one is told on standard error and changes nothing.
void CaptureSession::OnInput(std::string_view bytes) noexcept {
  Guarded([&] {
    input_.Add(
        bytes, [this](std::string_view line) { TakeUpdate(line); }, [this] { TooLongUpdate(); });
  });
}

void CaptureSession::OnInputEnded() noexcept {
  Guarded([this] { input_.Finish([this](std::string_view line) { TakeUpdate(line); }, [this] { TooLongUpdate(); }); });
}

void CaptureSession::TooLongUpdate() {
  ++inputLines_;
  Warn(Printf(_("--listen: line %d is longer than 1 MiB: left out"), inputLines_));
}

void CaptureSession::TakeUpdate(std::string_view line) {
  ++inputLines_;
  if (outcome_) return;
  if (line.find_first_not_of(" \t\r") == std::string_view::npos) return;  // an empty line says nothing
  try {
    view_->UpdateForm(ReadFormUpdate(line));
  } catch (const std::invalid_argument& error) {
    Warn(Printf(_("--listen: line %d: %s: left out"), inputLines_, error.what()));
  }
}

// The whole time again, from now, as often as the user asks.
void CaptureSession::OnMoreTimeAsked() noexcept {
  if (!settings_.moreTime || !settings_.timeoutMilliseconds || outcome_) return;
  Guarded([this] {
    window_->StartTimer(*settings_.timeoutMilliseconds);
    view_->ShowTimeLeft(*settings_.timeoutMilliseconds, true);
  });
}

void CaptureSession::OnTimer() noexcept {
  Guarded([this] { Settle(Unsubmitted(EndSignalled() ? Outcome::Kind::Signalled : Outcome::Kind::TimedOut)); });
}

}  // namespace formsnare
