// The four assignment formats in which a result is written, and the filters
// that names and values pass through on the way.
#pragma once

#include <string>
#include <string_view>

using Filter = std::string (*)(std::string_view text);

// Returns the text unchanged.
std::string AsIs(std::string_view text);
// Makes a valid SAS macro-variable name: "_" in front when the first byte is
// not an ASCII letter or "_", every later byte outside [A-Za-z0-9_] becomes "_".
std::string ValidName(std::string_view text);
// Wraps the text in %nrstr( ... ), marking every quote, apostrophe and
// parenthesis with "%", and doubling a "%" that would otherwise mark the
// character after it (or the closing parenthesis).
std::string MacroQuote(std::string_view text);
// Escapes "&", "<" and ">" so that the text can stand inside an XML element.
std::string XmlEscape(std::string_view text);

struct AssociationSpecification {
  std::string Opening;
  std::string NamePrefix;
  Filter NameFilter;
  std::string NameSuffix;
  std::string Separator;
  std::string ValuePrefix;
  Filter ValueFilter;
  std::string ValueSuffix;
  std::string Closing;
};

constexpr int FirstAssignmentMode = 1;
constexpr int LastAssignmentMode = 4;
constexpr int DefaultAssignmentMode = 2;

// Associations[1] batch SET lines, [2] SAS %let statements, [3] XML table,
// [4] plain name=value lines. Index 0 is unused.
extern const AssociationSpecification Associations[LastAssignmentMode + 1];

// Appends one entry as the format renders it: prefix, filtered name, suffix,
// separator, prefix, filtered value, suffix.
void AppendEntry(std::string& out, const AssociationSpecification& format, std::string_view name,
                 std::string_view value);
