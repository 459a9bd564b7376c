/*
 * Holds a JSON number as a sign, a string of significant digits and a power of ten, so that
 * ordering and divisibility are decided in decimal without floating-point rounding. Construction
 * turns the number into text and parses that into the normal form, with no zeros at either end of
 * the digits and zero as no digits at all. The comparisons rely on that form, and JSON equality
 * builds on them for numbers at any depth.
 */
#include "validation/exact_number.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace formsnare {

ExactNumber::ExactNumber(const nlohmann::ordered_json& number) {
  // Tested first because the library's integer test also accepts unsigned values, and those above
  // the int64_t maximum would not survive the signed read.
  if (number.is_number_unsigned()) {
    Read(std::to_string(number.get<uint64_t>()));
  } else if (number.is_number_integer()) {
    Read(std::to_string(number.get<int64_t>()));
  } else {
    char text[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 becomes "0.1" and not its long binary expansion.
    auto written = std::to_chars(text, text + sizeof text, number.get<double>());
    Read(std::string(text, written.ptr));
  }
}

// Text as to_chars writes it: "-12", "19.99", "1e+308", "1.5e-07".
void ExactNumber::Read(const std::string& text) {
  size_t at = 0;
  negative_ = !text.empty() && text[0] == '-';
  if (negative_) at = 1;
  std::string digits;
  int exponent = 0;
  bool fraction = false;
  for (; at < text.size() && text[at] != 'e' && text[at] != 'E'; ++at) {
    if (text[at] == '.') {
      fraction = true;
      continue;
    }
    digits += text[at];
    if (fraction) --exponent;
  }
  if (at < text.size()) exponent += std::atoi(text.c_str() + at + 1);
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    // Negative zero thus becomes the same value as zero.
    negative_ = false;
    return;
  }
  const size_t last = digits.find_last_not_of('0');
  // Each trailing zero dropped raises the exponent: "1200" becomes digits "12" with exponent 2,
  // while "19.99" stays "1999" with exponent -2.
  exponent += static_cast<int>(digits.size() - 1 - last);
  digits_ = digits.substr(first, last - first + 1);
  exponent_ = exponent;
}

int ExactNumber::Compare(const ExactNumber& other) const {
  const int sign = digits_.empty() ? 0 : negative_ ? -1 : 1;
  const int otherSign = other.digits_.empty() ? 0 : other.negative_ ? -1 : 1;
  if (sign != otherSign) return sign < otherSign ? -1 : 1;
  if (sign == 0) return 0;
  // The same sign: compare the magnitudes, then flip for negatives.
  const long magnitude = static_cast<long>(digits_.size()) + exponent_;
  const long otherMagnitude = static_cast<long>(other.digits_.size()) + other.exponent_;
  int order = 0;
  if (magnitude != otherMagnitude) {
    order = magnitude < otherMagnitude ? -1 : 1;
  } else {
    const size_t length = std::max(digits_.size(), other.digits_.size());
    for (size_t i = 0; i < length && order == 0; ++i) {
      // With the leading digits aligned, a shorter number is padded with zeros: 1.2 against 1.25
      // compares '0' with '5'.
      const char mine = i < digits_.size() ? digits_[i] : '0';
      const char theirs = i < other.digits_.size() ? other.digits_[i] : '0';
      if (mine != theirs) order = mine < theirs ? -1 : 1;
    }
  }
  return sign * order;
}

bool ExactNumber::IsMultipleOf(const ExactNumber& divisor) const {
  if (digits_.empty()) return true;
  // This number has no trailing zeros: it cannot be a multiple of one whose
  // last digit lies further left.
  if (exponent_ < divisor.exponent_) return false;
  // digits_ × 10^(exponent_ − divisor's) modulo the divisor's digits, which
  // hold at most 20 digits (a 64-bit integer, or a double's 17).
  unsigned __int128 modulus = 0;
  for (char digit : divisor.digits_) modulus = modulus * 10 + static_cast<unsigned>(digit - '0');
  unsigned __int128 rest = 0;
  for (char digit : digits_) rest = (rest * 10 + static_cast<unsigned>(digit - '0')) % modulus;
  // Appends the remaining zeros one at a time, keeping the remainder small: for 1200 by 8, 12
  // leaves 4, then 40 leaves 0.
  for (int i = 0; i < exponent_ - divisor.exponent_ && rest != 0; ++i) rest = rest * 10 % modulus;
  return rest == 0;
}

bool JsonEqual(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
  // Comes before the type check, since 1 and 1.0 have different JSON types but equal values.
  if (a.is_number() && b.is_number()) return ExactNumber(a).Compare(ExactNumber(b)) == 0;
  if (a.type() != b.type()) return false;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!JsonEqual(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    // Looks members up by key, so their order does not matter.
    for (const auto& [key, value] : a.items()) {
      const auto found = b.find(key);
      if (found == b.end() || !JsonEqual(value, *found)) return false;
    }
    return true;
  }
  return a == b;
}

}  // namespace formsnare
