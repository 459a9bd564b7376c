#include "system/ascii_text.h"

#include <glib.h>

namespace formsnare {

std::string AsciiLowercase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = g_ascii_tolower(c);
  return lower;
}

void AppendPercentByte(std::string& out, unsigned char byte) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  out += '%';
  // The high four bits come first, so byte 10 gives %0A.
  out += Hex[byte >> 4];
  out += Hex[byte & 15];
}

void AppendFormUrlEncoded(std::string& out, std::string_view bytes) {
  for (char c : bytes) {
    if (g_ascii_isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_')
      out += c;
    else if (c == ' ')
      out += '+';
    else
      AppendPercentByte(out, static_cast<unsigned char>(c));
  }
}

}  // namespace formsnare
