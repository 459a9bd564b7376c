/*
 * Decides whether a text fits a field's control, and how two such texts are ordered. SyntaxOf maps
 * a field type to a syntax, Holds tests a text against it, and Before compares a value with a
 * bound. Numbers go through NumberValue in both Holds and Before, so the two agree on what counts
 * as a number. Before expects date-times that Holds has already accepted.
 */
#include "form/value_syntax.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace formsnare {

namespace {

// False when the range runs past the end, so callers can test a short text without checking its
// length first.
bool Digits(std::string_view text, size_t at, size_t count) {
  if (at + count > text.size()) return false;
  for (size_t i = at; i < at + count; ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

// Call only after Digits has accepted the same range, since std::stoi throws on text that does not
// start as a number.
int Read(std::string_view text, size_t at, size_t count) { return std::stoi(std::string(text.substr(at, count))); }

// YYYY-MM-DD at the start of the text, a real day (leap years included).
bool DateAt(std::string_view text) {
  if (text.size() < 10 || !Digits(text, 0, 4) || text[4] != '-' || !Digits(text, 5, 2) || text[7] != '-' ||
      !Digits(text, 8, 2))
    return false;
  const int year = Read(text, 0, 4), month = Read(text, 5, 2), day = Read(text, 8, 2);
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int Days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month was checked above, which keeps the index within the table. February counts as 29
  // there and is cut to 28 outside leap years: 1900-02-29 is refused, 2000-02-29 accepted.
  return day <= (month == 2 && !leap ? 28 : Days[month - 1]);
}

// HH:MM, HH:MM:SS or HH:MM:SS.f (up to three digits of fraction), whole.
bool TimeIs(std::string_view text) {
  if (text.size() < 5 || !Digits(text, 0, 2) || text[2] != ':' || !Digits(text, 3, 2)) return false;
  if (Read(text, 0, 2) > 23 || Read(text, 3, 2) > 59) return false;
  if (text.size() == 5) return true;
  if (text.size() < 8 || text[5] != ':' || !Digits(text, 6, 2) || Read(text, 6, 2) > 59) return false;
  if (text.size() == 8) return true;
  // The point needs one to three digits after it, so the whole text is 10 to 12 characters:
  // "09:30:15." is refused, "09:30:15.250" accepted.
  return text[8] == '.' && text.size() >= 10 && text.size() <= 12 && Digits(text, 9, text.size() - 9);
}

}  // namespace

ValueSyntax SyntaxOf(FieldType type) {
  switch (type) {
    case FieldType::Textarea:
    case FieldType::Hidden:
    case FieldType::Files:  // each path is an entry of its own
    case FieldType::Folders:
      return ValueSyntax::AnyText;
    case FieldType::Number:
    case FieldType::Range:
      return ValueSyntax::Number;
    case FieldType::Integer:
      return ValueSyntax::Whole;
    case FieldType::Date:
      return ValueSyntax::Date;
    case FieldType::Time:
      return ValueSyntax::Time;
    case FieldType::DateTime:
      return ValueSyntax::DateTime;
    case FieldType::Color:
      return ValueSyntax::Colour;
    default:
      // A field type without a case of its own lands here and refuses line breaks, so a new
      // multi-line type needs a case above.
      return ValueSyntax::OneLine;
  }
}

std::optional<double> NumberValue(std::string_view text) {
  // HTML's valid floating-point number: -?(digits|digits.digits|.digits)(e[+-]?digits)?
  size_t at = 0;
  if (at < text.size() && text[at] == '-') ++at;
  const size_t whole = at;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
  bool digits = at > whole;
  if (at < text.size() && text[at] == '.') {
    const size_t fraction = ++at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    // A point must be followed by a digit: "1." is refused, while ".5" passes with no digits
    // before it.
    if (at == fraction) return std::nullopt;
    digits = true;
  }
  if (!digits) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const size_t exponent = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    if (at == exponent) return std::nullopt;
  }
  // The whole text must be used up before strtod sees it, because strtod alone would also take
  // leading spaces, "inf" or "0x10".
  if (at != text.size()) return std::nullopt;
  const double value = std::strtod(std::string(text).c_str(), nullptr);
  // A well-formed number too large for a double, such as "1e999", becomes infinity and is refused
  // here.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

bool Holds(ValueSyntax syntax, std::string_view text) {
  switch (syntax) {
    case ValueSyntax::AnyText:
      return true;
    case ValueSyntax::OneLine:
      return text.find_first_of("\r\n") == std::string_view::npos;
    case ValueSyntax::Number:
      return NumberValue(text).has_value();
    case ValueSyntax::Whole: {
      const auto number = NumberValue(text);
      // Judged by value, not spelling: "1.0" and "1.5e1" (15) are whole, "1.5" is not.
      return number && std::floor(*number) == *number;
    }
    case ValueSyntax::Date:
      // DateAt looks only at the first ten characters, so the length test is what refuses trailing
      // text.
      return text.size() == 10 && DateAt(text);
    case ValueSyntax::Time:
      return TimeIs(text);
    case ValueSyntax::DateTime:
      return text.size() >= 16 && DateAt(text) && (text[10] == 'T' || text[10] == ' ') && TimeIs(text.substr(11));
    case ValueSyntax::Colour:
      return text.size() == 7 && text[0] == '#' &&
             text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string_view::npos;
  }
  return false;
}

bool Before(ValueSyntax syntax, std::string_view value, std::string_view bound) {
  if (syntax == ValueSyntax::Number || syntax == ValueSyntax::Whole) {
    const auto a = NumberValue(value), b = NumberValue(bound);
    // If either side is not a number the answer is false, so an unreadable bound excludes nothing.
    return a && b && *a < *b;
  }
  if (syntax == ValueSyntax::DateTime) {
    // "T" and " " are one separator; seconds missing are 00.
    std::string a(value), b(bound);
    // Writes to the eleventh character, so both texts must already be that long, as Holds ensures.
    a[10] = b[10] = 'T';
    if (a.size() == 16) a += ":00";
    if (b.size() == 16) b += ":00";
    return a < b;
  }
  if (syntax == ValueSyntax::Time) {
    std::string a(value), b(bound);
    // Without the padding "09:30" would sort before "09:30:00", a shorter prefix coming first,
    // though both are the same time.
    if (a.size() == 5) a += ":00";
    if (b.size() == 5) b += ":00";
    return a < b;
  }
  // Zero-padded dates with the year first sort as plain text in calendar order: "2026-09-30" comes
  // before "2026-12-18".
  return value < bound;
}

}  // namespace formsnare
