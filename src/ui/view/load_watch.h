// Which loads failed without the engine saying so.
#pragma once

#include <optional>
#include <string>

namespace formsnare {

// Follows the latest load of the top frame, so that no load leaves an empty
// window for ever unreported: besides the failures the engine reports, one
// that commits the engine's empty page in place of an address it refuses (a
// port it blocks), and one that ends without showing anything and that no
// newer navigation replaced (a start page that is a download). Neither is
// reported once something else has been for the load.
class LoadWatch {
 public:
  // A navigation was decided (a newer one may replace the load).
  void NavigationDecided() { ++decisions_; }
  // The top frame started to load `address`.
  void Started(std::string address);
  // The load committed, showing `shownAddress`. Returns the failure to
  // report, if the engine showed its empty page instead.
  std::optional<std::string> Committed(const std::string& shownAddress);
  // The load ended. Returns the failure to report, if it showed nothing.
  std::optional<std::string> Finished();
  // Something was reported for the latest load: the engine's failure, an
  // error status of a frame's document, a page outside the sandbox (or no
  // failure: the engine ended a submission's request where it was read).
  void Reported() { reported_ = true; }
  // Whether the latest load has committed: the page shown is its own.
  bool HasCommitted() const { return committed_; }
  // What the latest load set out to show.
  const std::string& Address() const { return address_; }

 private:
  std::string address_;
  bool committed_ = false;
  bool reported_ = false;
  // Navigation decisions made so far, and at the start of the latest load.
  unsigned decisions_ = 0, decisionsAtStart_ = 0;
};

}  // namespace formsnare
