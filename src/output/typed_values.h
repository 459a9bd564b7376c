// The values of a form whose fields the program knows (--field, --schema),
// each as its type says: the "values" object of the JSON result. What the
// form sent is read by name; the field's kind says what JSON value it
// becomes, and its path where it goes (a schema's nested objects).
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
  Truth,    // "true" or "false" sent: true or false; absent when empty
  List,     // every value sent under the name, in order, each as `item` says; absent when none
  Object,   // a group of values: an object, which its members fill in
  Nothing,  // shown only: never in the values
};

struct ExpectedValue {
  std::string name;  // what the form sends it as
  ValueKind kind = ValueKind::Text;
  ValueKind item = ValueKind::Text;    // a list's values: Text, Number or Truth
  std::vector<std::string> path = {};  // where it goes in the values: the name when empty
  bool always = false;                 // a list: there, empty, when nothing was sent
};

// An object with one member for each expected value, in their order, from
// the submission's decoded entries.
nlohmann::ordered_json TypedValues(const Outcome& outcome, const std::vector<ExpectedValue>& expected);

// A number as the form sent it ("42", "-2.5", "1e3"): an integer when its
// value is whole and fits 64 bits ("1.0" and "1e3" too), else a double; the
// text itself when it is no number.
nlohmann::ordered_json NumberValue(const std::string& text);

}  // namespace formsnare
