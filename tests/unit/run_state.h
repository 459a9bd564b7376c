// Sets up a fresh run for a test: command line, start-up step, empty store.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/results_text.h"
#include "support/parameters.h"
#include "support/startup.h"

inline Parameters FreshRun(const std::vector<std::string>& words = {}) {
  Parameters parameters = ReadParameters(words);
  SupportStartup(parameters);
  return parameters;
}

// A fresh run whose results are in the given format.
inline void FreshRunInFormat(int assignmentMode) {
  FreshRun(DefaultGeometry("http://127.0.0.1/", {std::to_string(assignmentMode)}));
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The store's entries in the order of its walk.
inline Pairs StoreContents() {
  Pairs pairs;
  Fields->Restart();
  while (Fields->Next()) {
    std::string key(Fields->CurrentKey());
    pairs.emplace_back(key, std::string(Fields->GetValue(key)));
  }
  return pairs;
}
