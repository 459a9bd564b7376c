#include "output/numbered_fields.h"

#include <cstdint>
#include <string>

#include "system/ascii_text.h"

namespace formsnare {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string NumberedFields::Key(std::string_view name) const {
  return ignoreCase_ ? AsciiLowercase(name) : std::string(name);
}

bool NumberedFields::NameNumberedFrom(const std::string& base) const {
  for (auto it = namesEndingInDigits_.lower_bound(base + '0'); it != namesEndingInDigits_.end(); ++it) {
    const std::string& name = *it;
    if (name.size() <= base.size() || name.compare(0, base.size(), base) != 0 || !IsDigit(name[base.size()]))
      return false;
    bool digitsOnly = true;
    for (size_t i = base.size(); i < name.size() && digitsOnly; ++i) digitsOnly = IsDigit(name[i]);
    if (digitsOnly) return true;
  }
  return false;
}

std::string NumberedFields::ChooseNumberingBase(std::string_view name) const {
  std::string base(name);
  // A base with "_" added must not be a field of its own either, now or
  // later in the submission: its numbered entries would read as that
  // field's.
  for (;;) {
    if (refusedBase_ && refusedBase_(base)) {
      base.insert(base.begin(), '_');
      continue;
    }
    if (basesInUse_.count(Key(base)) ||
        (base.size() > name.size() && (store_.Contains(base) || namesWithOuterUnderscore_.count(Key(base)))) ||
        NameNumberedFrom(Key(base))) {
      base += '_';
      continue;
    }
    return base;
  }
}

void NumberedFields::Reserve(std::string_view name) {
  if (name.empty()) return;
  if (IsDigit(name.back())) namesEndingInDigits_.emplace(Key(name));
  if (name.front() == '_' || name.back() == '_') namesWithOuterUnderscore_.insert(Key(name));
}

void NumberedFields::Add(std::string_view name, std::string_view value) {
  if (!store_.Contains(name)) {
    Reserve(name);
    store_.Set(name, value);
    return;
  }
  auto [at, first] = numberings_.try_emplace(Key(name));
  Numbering& numbering = at->second;
  if (first) {
    // The second value: the numbering starts, spelled as the first came.
    numbering.base = ChooseNumberingBase(store_.StoredName(name));
    numbering.count = 2;
    basesInUse_.insert(Key(numbering.base));
    const std::string firstValue(store_.Value(name));
    store_.Set(numbering.base + "0", "2");
    store_.Set(numbering.base + "1", firstValue);
    store_.Set(numbering.base + "2", value);
    return;
  }
  // The count wraps like a 32-bit integer.
  ++numbering.count;
  const std::string countText = std::to_string(static_cast<int32_t>(numbering.count));
  store_.Set(numbering.base + "0", countText);
  store_.Set(numbering.base + countText, value);
}

}  // namespace formsnare
