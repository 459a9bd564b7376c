// The run-time library pieces the program leans on: the base exception,
// conversion and I/O errors, and the integer <-> text conversions.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Base of every error the program raises; carries a plain byte-string message.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// A text that does not read as an integer.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A failed read or write of a file or stream (standard output included).
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

// Reads a signed 32-bit integer: leading blanks (char 32 only), then either an
// optional sign and decimal digits within the signed 32-bit range, or a
// hexadecimal number introduced by "$", "x", "X", "0x" or "0X" that fits in
// 32 bits and is taken as the bit pattern. Nothing may follow the digits.
std::optional<int32_t> TryStrToInt(std::string_view text);

// As TryStrToInt, but raises EConvertError "'<text>' is not a valid integer value".
int32_t StrToInt(std::string_view text);

// The value of one hexadecimal digit (either case); -1 for any other character.
int HexDigitValue(char c);

// Plain decimal, "-" for negative numbers, no leading zeros.
std::string IntToStr(int32_t value);
