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

#include <utility>
#include <vector>

// The entries of a result in format 2 (one "%let NAME = %nrstr(...);" line
// each), with every value decoded; nullopt when a statement is malformed. A
// value built up over several lines ("%let NAME = &NAME.%nrstr(...);" right
// after NAME's first line) is one entry.
inline std::optional<std::vector<std::pair<std::string, std::string>>> ReadMacroStatements(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> entries;
  while (!text.empty()) {
    size_t end = text.find(";\n");
    if (end == std::string_view::npos || text.substr(0, 5) != "%let ") return std::nullopt;
    std::string_view statement = text.substr(0, end);
    size_t eq = statement.find(" = ");
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string name(statement.substr(5, eq - 5));
    std::string_view quoted = statement.substr(eq + 3);
    const std::string continued = "&" + name + ".";
    const bool continuation = quoted.substr(0, continued.size()) == continued;
    if (continuation) {
      if (entries.empty() || entries.back().first != name) return std::nullopt;
      quoted.remove_prefix(continued.size());
    }
    auto value = DecodeNrstr(quoted);
    if (!value) return std::nullopt;
    if (continuation)
      entries.back().second += *value;
    else
      entries.emplace_back(name, *value);
    text.remove_prefix(end + 2);
  }
  return entries;
}

// The entries of a result in format 4 (one "name=value" line each; names
// and values without line breaks).
inline std::vector<std::pair<std::string, std::string>> ReadPlainLines(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> entries;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    size_t eq = line.find('=');
    entries.emplace_back(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return entries;
}
