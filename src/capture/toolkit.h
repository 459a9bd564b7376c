// The seam between the capture session and the toolkit: the window and the
// web view as the session uses them, and the events the toolkit raises.
// The toolkit (GTK and WebKitGTK in ui/, scripted stand-ins in the unit
// tests) only raises events; what they mean is the session's business.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "capture/outcome.h"

namespace formsnare {

// A position and size in pixels.
struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// A monitor: its whole area, and the part of it that windows may use (less
// panels and docks), in the screen's coordinates.
struct Monitor {
  Rect geometry;
  Rect workArea;
};

// A navigation the page is about to make (a form submission, a link, a
// script, a frame's load, a new window), as the toolkit saw it.
struct Navigation {
  std::string url;   // its target
  std::string body;  // the request's body, URL-encoded (empty without one)
  // The character encoding of the body's text: the submitting form's, else
  // the page's.
  std::string bodyEncoding = "UTF-8";
  // The character encoding of the URL's query: the form's, for a form that
  // wrote it (GET), else the page's, in which its URLs are written.
  std::string queryEncoding = "UTF-8";
  bool fromForm = false;  // a form's submission started it
};

// What the toolkit reports. The handlers never throw: they are called from
// the toolkit's C code, which an exception must not unwind.
class CaptureEvents {
 public:
  // The page is about to navigate anywhere. Returns whether to cancel it. A
  // submission with a body is raised once the engine has built its request
  // and the toolkit has read and stopped it: it is never sent, whatever the
  // answer.
  virtual bool OnNavigation(Navigation navigation) noexcept = 0;
  // A load failed (the network, an HTTP status of 400 or more, a load that
  // showed nothing); `reason` says why, in a few words (empty if unknown).
  // The engine's own error page is never shown.
  virtual void OnLoadFailed(const std::string& url, const std::string& reason) noexcept = 0;
  // A helper process of the engine died: the page shown at `url` can no
  // longer be shown or submitted.
  virtual void OnPageLost(const std::string& url, const std::string& reason) noexcept = 0;
  // The page as loaded would like this size (CSS pixels, its margins
  // included), to be seen whole without scrolling.
  virtual void OnPreferredSize(int width, int height) noexcept = 0;
  // The window's client area got a (new) size.
  virtual void OnResized() noexcept = 0;
  // The user or the system asked the window to close.
  virtual void OnCloseRequested() noexcept = 0;
  // The process was asked to end (SIGTERM, SIGINT, SIGHUP).
  virtual void OnEndSignal() noexcept = 0;
  // The time given to Window::StartTimer has passed.
  virtual void OnTimer() noexcept = 0;
  // The user asked for more time (the program's own form, its time shown
  // with ShowTimeLeft's more time offered).
  virtual void OnMoreTimeAsked() noexcept = 0;
  // Standard input, listened to (Window::ListenToInput): bytes as they
  // came, and its end (or a read error, after which nothing more comes).
  virtual void OnInput(std::string_view bytes) noexcept = 0;
  virtual void OnInputEnded() noexcept = 0;

 protected:
  ~CaptureEvents() = default;
};

// The top-level window, with the desktop and the event loop it lives in.
class Window {
 public:
  virtual ~Window() = default;
  virtual Monitor PrimaryMonitor() const = 0;
  // How much larger than the usual 96 dots per inch the desktop draws its
  // text (1 when it does not).
  virtual double TextScale() const = 0;

  virtual void SetTitle(const std::string& title) = 0;
  // The window's outer position on the screen and its size, frame included.
  virtual Rect Bounds() const = 0;
  virtual void SetBounds(const Rect& bounds) = 0;
  // The size of the client area, where the web view sits (left and top are
  // 0): the window less any frame, title bar or shadow.
  virtual Rect ClientArea() const = 0;
  virtual void Show() = 0;

  // Runs the event loop until it reaches an end request made by Quit.
  virtual void RunLoop() = 0;
  // Queues the end request; events queued before it are still handled, and
  // an error box that is open is closed.
  virtual void Quit() = 0;
  // Raises OnTimer once, after the given time; a timer started before is
  // forgotten.
  virtual void StartTimer(int milliseconds) = 0;
  // Raises OnInput with what comes on standard input, and OnInputEnded.
  virtual void ListenToInput() = 0;
  // A modal error box with the error icon and an OK button. Returns at
  // once: the box waits for its OK while the event loop goes on.
  virtual void ShowErrorBox(const std::string& title, const std::string& text) = 0;
  // Closes every error box that is open.
  virtual void CloseErrorBox() = 0;
};

// The web view inside the window.
class WebView {
 public:
  virtual ~WebView() = default;
  // Starts loading a URL (or a local file's path); events come from the
  // event loop, possibly before this returns.
  virtual void Load(const std::string& address) = 0;
  // Shows an HTML page given as text in `encoding`, as if it had been
  // loaded from `baseAddress`.
  virtual void LoadHtml(std::string html, const std::string& encoding, const std::string& baseAddress) = 0;
  // Decodes URL-encoded texts, each in its encoding, with the engine's own
  // decoder; `done` gets them in the same order, or nothing when the engine
  // cannot (then in reasonable time). `done` is called from the event loop,
  // never inside this call.
  using DecodedTexts = std::function<void(std::vector<EngineText>)>;
  virtual void DecodeTexts(const std::vector<std::pair<std::string, std::string>>& sentAndEncoding,
                           DecodedTexts done) = 0;
  // Before the page is shown: controls named as the first of a pair get the
  // second as their value (text fields and text areas), their selected
  // option (selects), or are checked where their value is it (check boxes
  // and radio buttons). Names the page lacks are ignored.
  virtual void PrefillFields(const std::vector<std::pair<std::string, std::string>>& fills) = 0;
  // Once the page has loaded, raise OnPreferredSize.
  virtual void ReportPreferredSize() = 0;
  // The page is the program's own form: its file and folder fields' buttons
  // open the window's chooser, and the chosen full paths go into the fields.
  // (No other page gets a chooser that hands it paths.)
  virtual void OfferPathChoosers() = 0;
  // The program's own form shows how long until the run ends (from now),
  // counting down, and warns before the end; `moreTime`: with a button that
  // asks for more (OnMoreTimeAsked). Before the load or after it.
  virtual void ShowTimeLeft(int milliseconds, bool moreTime) = 0;
  // The program's own form takes an update from the caller (JSON text, as
  // ReadFormUpdate gives it), once the page is ready for it; updates keep
  // their order.
  virtual void UpdateForm(const std::string& update) = 0;
  // Position inside the window's client area, and size.
  virtual Rect Bounds() const = 0;
  virtual void SetBounds(const Rect& bounds) = 0;
};

}  // namespace formsnare
