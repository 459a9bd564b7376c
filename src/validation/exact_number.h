// A JSON number as the decimal it was written as, for the checks that must
// not round: a maximum of 9007199254740992 against 9007199254740993, or
// 19.99 as a multiple of 0.01. Integers of up to 64 bits are taken as they
// are; a number the reader kept as a double is taken as the shortest decimal
// that reads back as the same double, which is what a document writes.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace formsnare {

class ExactNumber {
 public:
  // `number` must be a JSON number.
  explicit ExactNumber(const nlohmann::ordered_json& number);

  // Negative, zero or positive as this number is below, equal to or above `other`.
  int Compare(const ExactNumber& other) const;
  bool IsWhole() const { return digits_.empty() || exponent_ >= 0; }
  bool IsPositive() const { return !digits_.empty() && !negative_; }
  // Whether this number divided by `divisor` (positive) is whole.
  bool IsMultipleOf(const ExactNumber& divisor) const;

 private:
  void Read(const std::string& text);

  bool negative_ = false;
  std::string digits_;  // without leading or trailing zeros; empty for zero
  int exponent_ = 0;    // the value is digits_ times ten to this power
};

// Whether two JSON values are equal as the standard says: numbers by value
// (1 and 1.0 are equal, true and 1 are not), members in any order.
bool JsonEqual(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b);

}  // namespace formsnare
