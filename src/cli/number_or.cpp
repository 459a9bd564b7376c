#include "cli/number_or.h"

#include <charconv>

namespace formsnare {

namespace {

// The whole text as digits of `base` (no sign, no prefix), if it fits in T.
template <class T>
std::optional<T> ReadDigits(std::string_view digits, int base) {
  T value{};
  // from_chars would take a sign of its own for a signed type; digits only.
  if (digits.empty() || digits[0] == '-' || digits[0] == '+') return std::nullopt;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int32_t> ReadInteger(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);
  size_t hexPrefix = 0;
  if (text[0] == '$' || text[0] == 'x' || text[0] == 'X')
    hexPrefix = 1;
  else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    hexPrefix = 2;
  if (hexPrefix) {
    auto bits = ReadDigits<uint32_t>(text.substr(hexPrefix), 16);
    if (!bits) return std::nullopt;
    return static_cast<int32_t>(*bits);
  }
  bool negative = text[0] == '-';
  if (text[0] == '-' || text[0] == '+') text.remove_prefix(1);
  auto magnitude = ReadDigits<uint32_t>(text, 10);
  if (!magnitude || *magnitude > (negative ? 2147483648u : 2147483647u)) return std::nullopt;
  return static_cast<int32_t>(negative ? -static_cast<int64_t>(*magnitude) : *magnitude);
}

int32_t NumberOr(std::string_view text, int32_t fallback) {
  auto value = ReadInteger(text);
  return value && *value >= 0 ? *value : fallback;
}

}  // namespace formsnare
