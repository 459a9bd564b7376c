// The rules of the caller's language for names and line lengths, so that
// what the caller sees keeps apart what the page sent apart and loses no
// value silently.
//
// Batch (format 1): cmd's variable names ignore case; a command line holds
// at most 8,191 characters. SAS (format 2): macro variable names ignore
// case, have at most 32 characters, and those beginning with SYS belong to
// SAS; a macro variable holds at most 65,534 characters. The XML table and
// the plain lines keep names as sent.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "output/field_store.h"
#include "output/formats.h"

namespace formsnare {

// Whether the caller's language reads names without regard to case.
bool CallerIgnoresCase(Format format);

// A submitted name as the caller's language can take it, before repeated
// names are numbered: the format's name filter, and for SAS a "_" in front
// of a name that begins with SYS (in any case).
std::string CallerName(Format format, std::string_view name);

// The names the caller sees that are not the store's own, by their place in
// the store's order: for SAS, names over 32 characters cut short with a "_"
// and a number that keeps them apart from every other name. (Usually none.)
std::unordered_map<size_t, std::string> ShortenedNames(const FieldStore& store, Format format);

// How many bytes of the value (before the format's filter) the caller's
// language takes for this name: all of them, unless the value is longer
// than a SAS macro variable holds, or its batch line longer than cmd reads,
// counted on what the language stores. A value is cut between whole
// characters of its decoded text.
size_t KeptValueLength(Format format, std::string_view finalName, std::string_view value);

// The last place at or before `at` where a URL-encoded value may be cut
// so that both sides decode to whole characters: never inside a %XX
// escape, never inside a UTF-8 sequence.
size_t WholeCharactersBefore(std::string_view value, size_t at);

// SAS: the longest line of an included program that the result writes;
// a value whose %let would be longer is built up over several statements.
inline constexpr size_t SasLongestLine = 32767;
inline constexpr size_t SasLongestValue = 65534;
inline constexpr size_t SasLongestName = 32;
inline constexpr size_t BatchLongestLine = 8191;

// The entry that names, separated by blanks, the fields whose values were
// cut to what the caller's language can hold.
inline constexpr std::string_view TruncatedEntry = "_TRUNCATED_";

}  // namespace formsnare
