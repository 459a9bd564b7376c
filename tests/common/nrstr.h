// A reference reader of SAS %nrstr( ... ) quoting, as SAS reads it: a "%"
// followed by a quote, apostrophe, parenthesis or "%" stands for that
// character; any other character stands for itself; the call ends at the
// first unmarked ")". Used to prove that format 2 gives back every value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text inside one %nrstr(...) call at the start of `quoted`, decoded;
// nullopt when the call is malformed or something follows its ")".
inline std::optional<std::string> DecodeNrstr(std::string_view quoted) {
  constexpr std::string_view open = "%nrstr(";
  if (quoted.substr(0, open.size()) != open) return std::nullopt;
  std::string decoded;
  for (size_t i = open.size(); i < quoted.size(); ++i) {
    char c = quoted[i];
    if (c == '%' && i + 1 < quoted.size()) {
      char next = quoted[i + 1];
      if (next == '"' || next == '\'' || next == '(' || next == ')' || next == '%') {
        decoded += next;
        ++i;
        continue;
      }
    }
    if (c == ')') return i + 1 == quoted.size() ? std::optional(decoded) : std::nullopt;
    decoded += c;
  }
  return std::nullopt;  // never closed
}
