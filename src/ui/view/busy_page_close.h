// When Escape or Ctrl+W given to the page closes the window all the same.
#pragma once

#include <cstdint>

namespace formsnare {

// Once the page is ready for keys, Escape and Ctrl+W go to it first: a page
// may take them for itself (a menu of its own, say), and the page's script
// says when it has seen one. A page that cannot take the key still closes:
// one whose process does not answer (a script in a loop), and one that
// answers each Escape with another alert. Times are monotonic microseconds.
class BusyPageClose {
 public:
  // A close key went on to the page. Returns whether to close now: the
  // engine already says the page's process does not answer.
  bool CloseKeyGiven(std::int64_t now, bool pageResponsive);
  // The page's script saw the latest close key: it answers.
  void CloseKeySeen() { closeKeySeen_ = true; }
  // The engine says the page's process answers again, or no longer does.
  // Returns whether to close: a recent close key the page never saw.
  bool ResponsivenessChanged(std::int64_t now, bool pageResponsive) const;
  // The page opens a dialog (an alert, a confirmation, a prompt). Returns
  // whether to close instead: a close key came after the one before was
  // shown (which dismissed it), just now.
  bool DialogShown(std::int64_t now);

  // How recent a close key must be to count.
  static constexpr std::int64_t CloseKeyRecent = 10'000'000;
  // A dialog that comes this soon after the user dismissed one with Escape
  // belongs to a page that opens one after another.
  static constexpr std::int64_t DialogAgainSoon = 1'000'000;

 private:
  std::int64_t closeKeyGiven_ = 0, dialogShown_ = 0;
  bool closeKeySeen_ = true;
};

}  // namespace formsnare
