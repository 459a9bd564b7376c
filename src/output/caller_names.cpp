#include "output/caller_names.h"

#include <algorithm>
#include <unordered_set>

namespace {

std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

}  // namespace

bool CallerIgnoresCase(Format format) { return format == Format::Batch || format == Format::Sas; }

std::string CallerName(Format format, std::string_view name) {
  std::string filtered = Filtered(FormatOf(format).nameFilter, name);
  // SAS's automatic macro variables (SYSDATE, SYSLAST, ...) are read-only or
  // change what later steps do.
  if (format == Format::Sas && Folded(filtered).rfind("sys", 0) == 0) filtered.insert(0, "_");
  return filtered;
}

std::unordered_map<size_t, std::string> ShortenedNames(const FieldStore& store, Format format) {
  std::unordered_map<size_t, std::string> shortened;
  if (format != Format::Sas) return shortened;
  std::unordered_set<std::string> taken;
  for (const auto& [name, value] : store)
    if (name.size() <= SasLongestName) taken.insert(Folded(name));
  size_t index = 0;
  for (const auto& [name, value] : store) {
    if (name.size() > SasLongestName) {
      // Cut short, with a number that no other name has.
      for (unsigned number = 1;; ++number) {
        const std::string suffix = "_" + std::to_string(number);
        std::string cut = std::string(name.substr(0, SasLongestName - suffix.size())) + suffix;
        if (taken.insert(Folded(cut)).second) {
          shortened.emplace(index, std::move(cut));
          break;
        }
      }
    }
    ++index;
  }
  return shortened;
}

size_t KeptValueLength(Format format, std::string_view finalName, std::string_view value) {
  if (format == Format::Sas) return std::min(value.size(), SasLongestValue);
  if (format != Format::Batch) return value.size();
  const AssignmentFormat& batch = FormatOf(Format::Batch);
  size_t line = batch.namePrefix.size() + Filtered(batch.nameFilter, finalName).size() + batch.separator.size();
  size_t kept = 0;
  for (char c : value) {
    line += Filtered(batch.valueFilter, std::string_view(&c, 1)).size();
    if (line > BatchLongestLine) break;
    ++kept;
  }
  return kept;
}
