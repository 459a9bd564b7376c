// The fields of one result, with numbering of repeated names.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "output/field_store.h"

namespace formsnare {

// Stores pairs without ever losing a value. A name that arrives again gets a
// count entry (name + "0") and all its values under name + "1", name + "2",
// ...; the first value also stays under the bare name.
//
// A page may itself send a field named like one of those entries (a field
// "a0" or "a1" beside a repeated "a"). Then the repeated name is numbered
// under its name with "_" added (a_0, a_1, ...; more underscores while that
// too is taken), so that no entry of the page's is ever overwritten. A
// result without such a field is exactly as it would be without this rule.
//
// Made to ignore case (as the caller's language may), names that differ
// only in the case of ASCII letters are one name, spelled as it first came.
//
// A caller may also refuse bases whose numbered entries would be names it
// must never make (a shell's PS1 from a repeated PS): such a base gets "_"
// in front instead.
class NumberedFields {
 public:
  using RefusedBase = bool (*)(std::string_view base);
  explicit NumberedFields(bool ignoreCase = false, RefusedBase refusedBase = nullptr)
      : store_(ignoreCase), ignoreCase_(ignoreCase), refusedBase_(refusedBase) {}

  // Tells the numbering of a name that is about to be added, so that a
  // repeated name that comes earlier already keeps clear of it.
  void Reserve(std::string_view name);
  // Raises std::invalid_argument for an empty name, and stores nothing.
  void Add(std::string_view name, std::string_view value);

  const FieldStore& Store() const { return store_; }

 private:
  // Whether a name of the page's is `base` followed by digits alone.
  bool NameNumberedFrom(const std::string& base) const;
  // The name itself, unless one of its numbered entries would be a name that
  // something else already holds; then "_" is added until none would be.
  // A refused base gets its "_" in front.
  std::string ChooseNumberingBase(std::string_view name) const;
  // The name as it is compared: folded to lower case when case is ignored.
  std::string Key(std::string_view name) const;

  struct Numbering {
    std::string base;    // what the count and numbered entries start with
    uint32_t count = 0;  // values so far
  };

  FieldStore store_;
  // The names (the page's and the program's) that end in a digit, as
  // compared: each could be read as a count or numbered entry of a shorter
  // name.
  std::set<std::string, std::less<>> namesEndingInDigits_;
  // ... and those that begin or end in "_", which a numbering's base could
  // become.
  std::unordered_set<std::string> namesWithOuterUnderscore_;
  std::unordered_map<std::string, Numbering> numberings_;  // by repeated name, as compared
  std::unordered_set<std::string> basesInUse_;             // as compared
  bool ignoreCase_;
  RefusedBase refusedBase_;
};

}  // namespace formsnare
