// Sets up a fresh run for a test: command line, start-up step, empty store.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/command_line.h"
#include "support/startup.h"

inline void FreshRun(std::vector<std::string> parameters = {}) {
  SetParameters(std::move(parameters));
  SupportStartup();
}

// A fresh run whose results are in the given format.
inline void FreshRunInFormat(int assignmentMode) {
  FreshRun({"http://127.0.0.1/", "-", "-", "-", "-", std::to_string(assignmentMode)});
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
