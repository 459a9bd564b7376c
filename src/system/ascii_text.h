// Bytes of text as the program handles them whatever the locale: case
// folded for comparison, and written as %XX where a byte cannot stand as it is.
#pragma once

#include <string>
#include <string_view>

namespace formsnare {

// Only the ASCII letters fold; every other byte stays as it is.
std::string AsciiLowercase(std::string_view text);

// Appends one byte as "%" and two upper-case hexadecimal digits.
void AppendPercentByte(std::string& out, unsigned char byte);

// Appends bytes as a form's application/x-www-form-urlencoded entry writes
// them: ASCII letters, digits and "*-._" as they are, a blank as "+",
// every other byte %XX.
void AppendFormUrlEncoded(std::string& out, std::string_view bytes);

}  // namespace formsnare
