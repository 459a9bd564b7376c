// The values of a form whose fields the program knows (--field), each as its
// type says: the "values" object of the JSON result. What the form sent is
// read by name; the field's kind says what JSON value it becomes.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "capture/outcome.h"

namespace formsnare {

enum class ValueKind {
  Text,     // a string; absent when empty
  Number,   // a number (an integer when it is one); absent when empty
  Boolean,  // true when the field was sent at all (a check box)
  List,     // every value sent under the name, in order; absent when none
  Nothing,  // shown only: never in the values
};

struct ExpectedValue {
  std::string name;
  ValueKind kind = ValueKind::Text;
};

// An object with one member for each expected value, in their order, from
// the submission's decoded entries.
nlohmann::ordered_json TypedValues(const Outcome& outcome, const std::vector<ExpectedValue>& expected);

// A number as the form sent it ("42", "-2.5", "1e3"): an integer when its
// value is whole and fits 64 bits ("1.0" and "1e3" too), else a double; the
// text itself when it is no number.
nlohmann::ordered_json NumberValue(const std::string& text);

}  // namespace formsnare
