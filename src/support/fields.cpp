#include "support/fields.h"

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "runtime/sysutils.h"
#include "support/startup.h"

namespace {

// The page's own field names (and the program's) that end in a digit: each
// could be read as a count or numbered entry of a shorter name.
std::set<std::string, std::less<>> namesEndingInDigits;
// For every repeated name, the text that its count and numbered keys start
// with; and every such text in use.
std::unordered_map<std::string, std::string> numberingBases;
std::unordered_set<std::string> basesInUse;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether a name of the page's is `base` followed by digits alone.
bool NameNumberedFrom(const std::string& base) {
  for (auto it = namesEndingInDigits.lower_bound(base + '0'); it != namesEndingInDigits.end(); ++it) {
    const std::string& name = *it;
    if (name.size() <= base.size() || name.compare(0, base.size(), base) != 0 || !IsDigit(name[base.size()]))
      return false;
    bool digitsOnly = true;
    for (size_t i = base.size(); i < name.size() && digitsOnly; ++i) digitsOnly = IsDigit(name[i]);
    if (digitsOnly) return true;
  }
  return false;
}

// The name itself, unless one of its numbered keys would be a key that
// something else already holds; then "_" is added until none would be.
std::string ChooseNumberingBase(std::string_view name) {
  std::string base(name);
  while (basesInUse.count(base) || (base.size() > name.size() && Fields->HasKey(base)) ||
         NameNumberedFrom(base))
    base += '_';
  return base;
}

}  // namespace

void ReserveFieldName(std::string_view name) {
  if (!name.empty() && IsDigit(name.back())) namesEndingInDigits.emplace(name);
}

void ResetFieldNames() {
  namesEndingInDigits.clear();
  numberingBases.clear();
  basesInUse.clear();
}

void AddField(std::string_view name, std::string_view value) {
  TStringHash& store = *Fields;
  if (!store.HasKey(name)) {
    ReserveFieldName(name);
    store.SetValue(name, value);
    return;
  }
  std::string key(name);
  auto known = numberingBases.find(key);
  if (known != numberingBases.end()) {
    // The count is read back from the store each time; it wraps like a
    // 32-bit integer.
    const std::string& base = known->second;
    std::string countKey = base + "0";
    uint32_t next = static_cast<uint32_t>(StrToInt(store.GetValue(countKey))) + 1u;
    std::string countText = IntToStr(static_cast<int32_t>(next));
    store.SetValue(countKey, countText);
    store.SetValue(base + countText, value);
    return;
  }
  // The second value: the numbering starts.
  std::string base = ChooseNumberingBase(name);
  basesInUse.insert(base);
  numberingBases.emplace(key, base);
  store.SetValue(base + "0", "2");
  std::string first(store.GetValue(name));
  store.SetValue(base + "1", first);
  store.SetValue(base + "2", value);
}
