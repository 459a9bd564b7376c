/*
 * Judges the latest load by flags and a decision count that each start resets or records, handing
 * back at most one failure text per load.
 */
#include "ui/view/load_watch.h"

#include <utility>

namespace formsnare {

void LoadWatch::Started(std::string address) {
  address_ = std::move(address);
  committed_ = false;
  reported_ = false;
  decisionsAtStart_ = decisions_;
}

std::optional<std::string> LoadWatch::Committed(const std::string& shownAddress) {
  committed_ = true;
  if (address_ == "about:blank" || shownAddress != "about:blank" || reported_) return std::nullopt;
  reported_ = true;
  return "the browser engine refuses to load this address";
}

std::optional<std::string> LoadWatch::Finished() {
  // With 3 decisions at the start and 4 now, a newer navigation took over.
  if (committed_ || reported_ || decisions_ != decisionsAtStart_) return std::nullopt;
  reported_ = true;
  return "the address gives nothing to show (a download?)";
}

}  // namespace formsnare
