// NumberOr against a plain reading of its rules, written another way:
// leading blanks; "$", "x", "X", "0x" or "0X" and one to eight significant
// hexadecimal digits taken as a 32-bit pattern; or an optional sign and
// decimal digits within the signed 32-bit range; nothing else anywhere.
#include <cstdint>
#include <optional>
#include <string>

#include "cli/number_or.h"
#include "fuzz_check.h"

using namespace formsnare;

namespace {

std::optional<int64_t> Reference(std::string text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  text = text.substr(i);
  auto allOf = [](const std::string& s, const char* set) {
    return !s.empty() && s.find_first_not_of(set) == std::string::npos;
  };
  std::string hex;
  if (text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0)
    hex = text.substr(2);
  else if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X'))
    hex = text.substr(1);
  else
    hex = "-";  // not hexadecimal
  if (hex != "-") {
    if (!allOf(hex, "0123456789abcdefABCDEF")) return std::nullopt;
    size_t first = hex.find_first_not_of('0');
    std::string significant = first == std::string::npos ? "0" : hex.substr(first);
    if (significant.size() > 8) return std::nullopt;
    uint32_t bits = static_cast<uint32_t>(std::stoul(significant, nullptr, 16));
    return static_cast<int32_t>(bits);
  }
  std::string digits = text;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    negative = digits[0] == '-';
    digits = digits.substr(1);
  }
  if (!allOf(digits, "0123456789")) return std::nullopt;
  size_t first = digits.find_first_not_of('0');
  std::string significant = first == std::string::npos ? "0" : digits.substr(first);
  if (significant.size() > 10) return std::nullopt;
  int64_t value = std::stoll(significant);
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  auto reference = Reference(text);
  int32_t expected = reference && *reference >= 0 ? static_cast<int32_t>(*reference) : -7;
  FUZZ_CHECK(NumberOr(text, -7) == expected);
  return 0;
}
