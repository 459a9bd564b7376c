// Whether a text is a value a field's control can hold, as the page's
// controls read a value given to them (HTML's value syntaxes): a control
// given anything else shows it empty, or not at all, and says nothing.
#pragma once

#include <optional>
#include <string_view>

#include "form/field.h"

namespace formsnare {

// What a field of the type takes, where it takes less than any text.
enum class ValueSyntax {
  AnyText,   // a text area, a hidden field
  OneLine,   // a one-line text field: no line break
  Number,    // a decimal number, "-1.5", "2e3"
  Whole,     // a number without a fraction
  Date,      // 2026-12-18
  Time,      // 09:30, 09:30:15, 09:30:15.250
  DateTime,  // 2026-12-18T09:30 (and seconds as in a time)
  Colour,    // #rrggbb
};

ValueSyntax SyntaxOf(FieldType type);

// Whether `text` is written as the syntax asks (a real date, a time of day).
bool Holds(ValueSyntax syntax, std::string_view text);

// A number's value, for the bounds; none for what is not one.
std::optional<double> NumberValue(std::string_view text);

// Whether the value lies before or after a bound of the same syntax (dates
// and times compare as written, being of one fixed width).
bool Before(ValueSyntax syntax, std::string_view value, std::string_view bound);

}  // namespace formsnare
