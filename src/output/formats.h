// The four assignment formats in which a result is written, and the filters
// that names and values pass through on the way.
#pragma once

#include <string>
#include <string_view>

namespace formsnare {

// A filter turns one text into a new text. It appends the new text to `out`,
// so that a whole result is rendered without a temporary string per entry.
using Filter = void (*)(std::string_view text, std::string& out);

// The text unchanged.
void AsIs(std::string_view text, std::string& out);
// A valid SAS macro-variable name: "_" in front when the first byte is not an
// ASCII letter or "_", every later byte outside [A-Za-z0-9_] becomes "_".
void ValidName(std::string_view text, std::string& out);
// The text wrapped in %nrstr( ... ), every quote, apostrophe and parenthesis
// marked with "%", and a "%" doubled where it would otherwise mark the
// character after it (or the closing parenthesis). The "*" of a "/*" is
// written %2A: SAS would read it as the start of a comment.
void MacroQuote(std::string_view text, std::string& quoted);
// The text with the batch language's separators and redirections
// ("|", "&", "<", ">", "^") written as %XX, as a URL-encoded text may
// write them.
void BatchSafe(std::string_view text, std::string& out);
// The text with "&", "<" and ">" escaped, to stand inside an XML element.
void XmlEscape(std::string_view text, std::string& escaped);

// A filter's text on its own.
inline std::string Filtered(Filter filter, std::string_view text) {
  std::string out;
  filter(text, out);
  return out;
}

// One assignment format: how an entry is written, and what stands before and
// after all of them.
struct AssignmentFormat {
  std::string opening;
  std::string namePrefix;
  Filter nameFilter;
  std::string nameSuffix;
  std::string separator;
  std::string valuePrefix;
  Filter valueFilter;
  std::string valueSuffix;
  std::string closing;
};

// The formats by their number on the command line (parameter 6).
enum class Format : int { Batch = 1, Sas = 2, Xml = 3, Plain = 4 };
constexpr Format DefaultFormat = Format::Sas;

// Batch SET lines, SAS %let statements, the XML table, plain name=value lines.
const AssignmentFormat& FormatOf(Format format);

// Appends one entry as the format writes it: prefix, filtered name, suffix,
// separator, prefix, filtered value, suffix.
void AppendEntry(std::string& out, const AssignmentFormat& format, std::string_view name, std::string_view value);

}  // namespace formsnare
