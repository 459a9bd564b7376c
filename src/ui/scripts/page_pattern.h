// A field's pattern as the page reads it: HTML's pattern attribute,
// compiled by the engine's own JavaScript with the flags the page uses. A
// pattern the page cannot compile is silently ignored there (the field
// checks nothing), so the caller is told before the window opens.
#pragma once

#include <optional>
#include <string>

namespace formsnare {

enum class PatternVerdict { Matches, DoesNotMatch, Unreadable };

struct PatternCheck {
  PatternVerdict verdict = PatternVerdict::Matches;
  std::string why;  // the engine's words when the pattern is unreadable
};

// Whether the page can compile `pattern`, and whether `value` (an initial
// value; none or empty is never checked, as the page does not) matches it
// whole.
PatternCheck CheckPagePattern(const std::string& pattern, const std::optional<std::string>& value);

}  // namespace formsnare
