/*
 * Renders one name and value pair as text by stringing together the fixed parts of a format row
 * and the output of that row's two filters. The layouts are thus data, and AppendEntry has no case
 * for any of them. It leaves out Opening and Closing, which belong once around the whole result.
 */
#include "support/formats.h"

namespace {

bool IsNameStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

// Characters that %nrstr reads as marked when a "%" stands before them.
bool IsMarkable(char c) { return c == '"' || c == '\'' || c == '(' || c == ')' || c == '%'; }

}  // namespace

std::string AsIs(std::string_view text) { return std::string(text); }

std::string ValidName(std::string_view text) {
  std::string name;
  name.reserve(text.size() + 1);
  // The "_" is put in front rather than replacing the byte: "1a" gives "_1a" and empty text gives
  // "_". The first byte is then valid, so the loop starts at 1.
  if (text.empty() || !IsNameStart(static_cast<unsigned char>(text[0]))) name += '_';
  name.append(text);
  for (size_t i = 1; i < name.size(); ++i)
    if (!IsNameChar(static_cast<unsigned char>(name[i]))) name[i] = '_';
  return name;
}

std::string MacroQuote(std::string_view text) {
  std::string quoted = "%nrstr(";
  quoted.reserve(text.size() + 16);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      bool last = i + 1 == text.size();
      // "50%" gives %nrstr(50%%), since a single "%" would mark the closing parenthesis, while
      // "%a" stays as it is. "%(" gives "%%%(": a doubled "%", then the marked parenthesis.
      if (last || IsMarkable(text[i + 1])) quoted += '%';
    } else if (c == '"' || c == '\'' || c == '(' || c == ')') {
      quoted += '%';
    }
    quoted += c;
  }
  quoted += ')';
  return quoted;
}

std::string XmlEscape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// The assignment mode is the index, so the rows must keep this order. Row 0 has null filters and
// must not reach AppendEntry.
const AssociationSpecification Associations[LastAssignmentMode + 1] = {
    {},
    // 1: batch assignments
    {"", "SET ", AsIs, "", "=", "", AsIs, "\n", ""},
    // 2: SAS macro assignments
    {"", "%let ", ValidName, " ", "=", " ", MacroQuote, ";\n", ""},
    // 3: XML table
    {"<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\n<table>\n", "\t<submit>\n\t\t<name> ",
     XmlEscape, " </name>\n", "", "\t\t<value> ", XmlEscape, " </value>\n\t</submit>\n",
     "</table>\n"},
    // 4: plain pairs
    {"", "", AsIs, "", "=", "", AsIs, "\n", ""},
};

void AppendEntry(std::string& out, const AssociationSpecification& format, std::string_view name,
                 std::string_view value) {
  out += format.NamePrefix;
  out += format.NameFilter(name);
  out += format.NameSuffix;
  out += format.Separator;
  out += format.ValuePrefix;
  out += format.ValueFilter(value);
  out += format.ValueSuffix;
}
