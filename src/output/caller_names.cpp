#include "output/caller_names.h"

#include <algorithm>
#include <unordered_set>

#include <glib.h>

#include "system/ascii_text.h"

namespace formsnare {

bool CallerIgnoresCase(Format format) { return format == Format::Batch || format == Format::Sas; }

std::string CallerName(Format format, std::string_view name) {
  std::string filtered = Filtered(FormatOf(format).nameFilter, name);
  // SAS's automatic macro variables (SYSDATE, SYSLAST, ...) are read-only or
  // change what later steps do.
  if (format == Format::Sas && AsciiLowercase(filtered).rfind("sys", 0) == 0) filtered.insert(0, "_");
  return filtered;
}

std::unordered_map<size_t, std::string> ShortenedNames(const FieldStore& store, Format format) {
  std::unordered_map<size_t, std::string> shortened;
  if (format != Format::Sas) return shortened;
  std::unordered_set<std::string> taken;
  for (const auto& [name, value] : store)
    if (name.size() <= SasLongestName) taken.insert(AsciiLowercase(name));
  size_t index = 0;
  for (const auto& [name, value] : store) {
    if (name.size() > SasLongestName) {
      // Cut short, with a number that no other name has.
      for (unsigned number = 1;; ++number) {
        const std::string suffix = "_" + std::to_string(number);
        std::string cut = std::string(name.substr(0, SasLongestName - suffix.size())) + suffix;
        if (taken.insert(AsciiLowercase(cut)).second) {
          shortened.emplace(index, std::move(cut));
          break;
        }
      }
    }
    ++index;
  }
  return shortened;
}

namespace {

bool IsEscape(std::string_view value, size_t at) {
  return at + 2 < value.size() && value[at] == '%' && g_ascii_isxdigit(value[at + 1]) &&
         g_ascii_isxdigit(value[at + 2]);
}

// The byte the unit of the URL-encoded value at `at` stands for.
unsigned char DecodedByte(std::string_view value, size_t at) {
  if (!IsEscape(value, at)) return static_cast<unsigned char>(value[at]);
  return static_cast<unsigned char>(g_ascii_xdigit_value(value[at + 1]) * 16 + g_ascii_xdigit_value(value[at + 2]));
}

}  // namespace

size_t WholeCharactersBefore(std::string_view value, size_t at) {
  if (at >= value.size()) return value.size();
  // Not inside an escape: a "%" always begins one when two hex digits follow.
  if (at >= 1 && IsEscape(value, at - 1))
    at -= 1;
  else if (at >= 2 && IsEscape(value, at - 2))
    at -= 2;
  // Nor inside a UTF-8 sequence: back to its first byte (at most three
  // bytes follow it; more are no text anyway).
  for (int back = 0; back < 3 && at > 0 && (DecodedByte(value, at) & 0xC0) == 0x80; ++back)
    at -= at >= 3 && IsEscape(value, at - 3) ? 3 : 1;
  return at;
}

size_t KeptValueLength(Format format, std::string_view finalName, std::string_view value) {
  if (format != Format::Sas && format != Format::Batch) return value.size();
  // What each byte of the value takes in the caller's language, after every
  // rewriting: SAS stores the "*" of a "/*" as %2A; cmd's line holds the
  // batch filter's output.
  const AssignmentFormat& layout = FormatOf(format);
  size_t room = SasLongestValue;
  if (format == Format::Batch) {
    const size_t head =
        layout.namePrefix.size() + Filtered(layout.nameFilter, finalName).size() + layout.separator.size();
    room = BatchLongestLine > head ? BatchLongestLine - head : 0;
  }
  size_t used = 0, kept = 0;
  for (; kept < value.size(); ++kept) {
    size_t cost = 1;
    if (format == Format::Batch)
      cost = Filtered(layout.valueFilter, value.substr(kept, 1)).size();
    else if (value[kept] == '*' && kept > 0 && value[kept - 1] == '/')
      cost = 3;
    if (used + cost > room) break;
    used += cost;
  }
  return kept == value.size() ? kept : WholeCharactersBefore(value, kept);
}

}  // namespace formsnare
