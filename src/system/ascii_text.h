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

}  // namespace formsnare
