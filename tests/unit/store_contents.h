// What a field store holds, as a list the tests compare.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "output/field_store.h"

namespace formsnare {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The store's entries in their order.
inline Pairs StoreContents(const FieldStore& store) {
  Pairs pairs;
  for (const auto& [name, value] : store) pairs.emplace_back(name, value);
  return pairs;
}

}  // namespace formsnare
