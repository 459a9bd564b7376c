/*
 * Renders name and value pairs as text in one of four layouts. A table row holds the fixed text
 * around an entry and the two filters that its name and value pass through; FormatOf picks the row
 * and AppendEntry writes one entry from it. The row's opening and closing are left to the caller,
 * to put around all the entries. Filters leave what the output already holds untouched, so entries
 * can follow one another in one buffer.
 */
#include "output/formats.h"

#include "system/ascii_text.h"

namespace formsnare {

namespace {

bool IsNameStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

bool IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

// Characters that %nrstr reads as marked when a "%" stands before them.
bool IsMarkable(char c) { return c == '"' || c == '\'' || c == '(' || c == ')' || c == '%'; }

}  // namespace

void AsIs(std::string_view text, std::string& out) { out.append(text); }

void ValidName(std::string_view text, std::string& out) {
  // Bytes before this point are earlier output, such as the entry's prefix, and must not be
  // rewritten.
  size_t start = out.size();
  if (text.empty() || !IsNameStart(static_cast<unsigned char>(text[0]))) out += '_';
  out.append(text);
  // The byte at start is valid by now, so checking begins after it: "1a-b" becomes "_1a_b", an
  // empty text "_".
  for (size_t i = start + 1; i < out.size(); ++i)
    if (!IsNameChar(static_cast<unsigned char>(out[i]))) out[i] = '_';
}

void MacroQuote(std::string_view text, std::string& quoted) {
  quoted += "%nrstr(";
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      // A final "%" would mark the closing parenthesis added below: "50%" becomes "50%%", while
      // "5%d" stays as it is.
      bool last = i + 1 == text.size();
      if (last || IsMarkable(text[i + 1])) quoted += '%';
    } else if (c == '"' || c == '\'' || c == '(' || c == ')') {
      quoted += '%';
    } else if (c == '*' && i > 0 && text[i - 1] == '/') {
      // "/*" would open a comment that %nrstr does not mask.
      quoted += "%2A";
      continue;
    }
    quoted += c;
  }
  quoted += ')';
}

void BatchSafe(std::string_view text, std::string& out) {
  while (!text.empty()) {
    // When none is left, npos makes substr take the whole rest.
    size_t special = text.find_first_of("|&<>^");
    out.append(text.substr(0, special));
    if (special == std::string_view::npos) return;
    AppendPercentByte(out, static_cast<unsigned char>(text[special]));
    text.remove_prefix(special + 1);
  }
}

void XmlEscape(std::string_view text, std::string& escaped) {
  // Runs without markup are appended whole.
  while (!text.empty()) {
    size_t special = text.find_first_of("&<>");
    escaped.append(text.substr(0, special));
    if (special == std::string_view::npos) return;
    switch (text[special]) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      default:
        escaped += "&gt;";
        break;
    }
    text.remove_prefix(special + 1);
  }
}

namespace {

// Rows must stay in the order of Format's numbers, since FormatOf finds them by position.
const AssignmentFormat Formats[] = {
    // batch assignments
    {"", "SET ", BatchSafe, "", "=", "", BatchSafe, "\n", ""},
    // SAS macro assignments
    {"", "%let ", ValidName, " ", "=", " ", MacroQuote, ";\n", ""},
    // XML table
    {"<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\n<table>\n", "\t<submit>\n\t\t<name> ", XmlEscape,
     " </name>\n", "", "\t\t<value> ", XmlEscape, " </value>\n\t</submit>\n", "</table>\n"},
    // plain pairs
    {"", "", AsIs, "", "=", "", AsIs, "\n", ""},
};

}  // namespace

// Format counts from 1 and the table from 0, so the number must be 1 to 4.
const AssignmentFormat& FormatOf(Format format) { return Formats[static_cast<int>(format) - 1]; }

void AppendEntry(std::string& out, const AssignmentFormat& format, std::string_view name, std::string_view value) {
  out += format.namePrefix;
  format.nameFilter(name, out);
  out += format.nameSuffix;
  out += format.separator;
  out += format.valuePrefix;
  format.valueFilter(value, out);
  out += format.valueSuffix;
}

}  // namespace formsnare
