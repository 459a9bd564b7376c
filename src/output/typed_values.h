// The values of a form whose fields the program knows (--field, --schema),
// each as its type says: the "values" object of the JSON result. What the
// form sent is read by name; the field's kind says what JSON value it
// becomes, and its path where it goes (a schema's nested objects).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "capture/outcome.h"
#include "form/value_kind.h"

namespace formsnare {

// An object with one member for each expected value, in their order, from
// the submission's decoded entries; or, when the form `started` from a
// document (--values), that document with each field's value put in its
// place, a value emptied taken out, and every other member as it was.
nlohmann::ordered_json TypedValues(const Outcome& outcome, const std::vector<ExpectedValue>& expected,
                                   const nlohmann::ordered_json* started = nullptr);

// A number as the form sent it ("42", "-2.5", "1e3"): an integer when its
// value is whole and fits 64 bits ("1.0" and "1e3" too), else a double; the
// text itself when it is no number.
nlohmann::ordered_json NumberValue(const std::string& text);

}  // namespace formsnare
