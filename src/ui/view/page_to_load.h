// The page a run shows, and how its load is started.
#pragma once

#include <optional>
#include <string>

#include <webkit2/webkit2.h>

namespace formsnare {

// The page to show: at an address, or given as text (standard input) with
// the address it stands at. Starting it is where the engine's limits are
// met:
// - the engine can neither open nor stand at a file whose name is not
//   UTF-8: such a file is read here and given as text, at its folder's
//   address (its relative links resolve the same), in the encoding the
//   page declares;
// - a page given as text may never navigate to a local address, while one
//   whose file address was asked of the engine may (a form's
//   action="/submit" too): text at a local address is started in two steps,
//   the address asked first (its navigation refused), then the text.
class PageToLoad {
 public:
  // The page at `address`, a URL or a path as the user gave it.
  void SetAddress(const std::string& address);
  // The page's text, in `encoding` (empty: the engine's default), shown at
  // `baseAddress`.
  void SetText(std::string html, std::string encoding, std::string baseAddress);
  // The address the page stands at.
  const std::string& Address() const { return address_; }

  // Starts (or, after its first step, goes on with) the page's load.
  void Start(WebKitWebView* view);
  // Whether the navigation being decided is the first step's, which is to
  // be refused; Start is then called again, after the decision.
  bool TakeFirstStep();

 private:
  std::string address_;
  std::optional<std::string> text_;
  std::string type_ = "text/html";
  std::string encoding_;
  bool asked_ = false, firstStep_ = false;
};

}  // namespace formsnare
