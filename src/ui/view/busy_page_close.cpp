#include "ui/view/busy_page_close.h"

namespace formsnare {

bool BusyPageClose::CloseKeyGiven(std::int64_t now, bool pageResponsive) {
  closeKeyGiven_ = now;
  closeKeySeen_ = false;
  return !pageResponsive;
}

bool BusyPageClose::ResponsivenessChanged(std::int64_t now, bool pageResponsive) const {
  // The engine says so when its page's process has not answered the key
  // for a few seconds.
  return !pageResponsive && !closeKeySeen_ && now - closeKeyGiven_ <= CloseKeyRecent;
}

bool BusyPageClose::DialogShown(std::int64_t now) {
  const bool dismissedTheLast = closeKeyGiven_ > dialogShown_ && dialogShown_ > 0;
  dialogShown_ = now;
  return dismissedTheLast && now - closeKeyGiven_ < DialogAgainSoon;
}

}  // namespace formsnare
