// Reading the numbers of the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace formsnare {

// A signed 32-bit integer: leading blanks (char 32 only), then either an
// optional sign and decimal digits within the signed 32-bit range, or a
// hexadecimal number introduced by "$", "x", "X", "0x" or "0X" that fits in
// 32 bits and is taken as the bit pattern. Nothing may follow the digits.
std::optional<int32_t> ReadInteger(std::string_view text);

// The non-negative integer that `text` denotes, else `fallback`. Never fails:
// a parameter that is not a number simply keeps its default.
int32_t NumberOr(std::string_view text, int32_t fallback);

}  // namespace formsnare
