// The formats a form can check ("format": "date", "email", "ipv4", ...), as
// the standard defines them: RFC 3339's dates, times and durations, RFC
// 5321's mailboxes, RFC 3986's URIs, RFC 1123's host names, RFC 2673's
// dotted quads, RFC 4291's addresses, RFC 4122's UUIDs and ECMA-262's
// expressions. Any other format is an annotation: nothing to check.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace formsnare {

// Whether `pattern` is a regular expression as ECMA-262 writes it (with
// Unicode): the engine that runs the schema's patterns is the judge.
using RegexCompiles = std::function<bool(const std::string& pattern)>;

// Whether `text` is of `format`; nothing for a format not checked.
std::optional<bool> FormatHolds(std::string_view format, const std::string& text, const RegexCompiles& compiles);

// A text of the format, for a message that says what is asked for.
std::string FormatExample(std::string_view format);

}  // namespace formsnare
