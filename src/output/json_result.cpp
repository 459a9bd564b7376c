#include "output/json_result.h"

#include <nlohmann/json.hpp>

#include "output/decoded_text.h"
#include "output/result.h"

namespace formsnare {

std::string JsonString(std::string_view utf8) {
  // (A text that is not UTF-8 has each invalid byte replaced, not an error.)
  return nlohmann::json(std::string(utf8)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

const char* StatusWord(Outcome::Kind kind) {
  switch (kind) {
    case Outcome::Kind::Submitted:
      return "submitted";
    case Outcome::Kind::Cancelled:
      return "cancelled";
    case Outcome::Kind::Closed:
    case Outcome::Kind::Signalled:
      return "closed";
    case Outcome::Kind::TimedOut:
      return "timeout";
    case Outcome::Kind::LoadFailed:
      return "error";
  }
  return "error";
}

std::string_view DetailOf(Outcome::Kind kind) {
  switch (kind) {
    case Outcome::Kind::Closed:
    case Outcome::Kind::Signalled:
      return WarningDetail;
    case Outcome::Kind::TimedOut:
      return TimeoutDetail;
    case Outcome::Kind::LoadFailed:
      return ErrorDetail;
    default:
      return {};
  }
}

// A value as the JSON library writes it, one line, invalid UTF-8 replaced.
std::string Dumped(const nlohmann::ordered_json& value, int indent = -1) {
  return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The document in the result's own layout: a member a line; each entry of
// "fields" on a line of its own; an object or list member ("values")
// indented as the library indents, one level in.
std::string Written(const nlohmann::ordered_json& document) {
  std::string json = "{";
  const char* separator = "\n";
  for (const auto& [key, value] : document.items()) {
    json += separator;
    json += "  " + Dumped(key) + ": ";
    separator = ",\n";
    if (key == "fields") {
      json += "[";
      const char* entrySeparator = "\n";
      for (const auto& entry : value) {
        json += entrySeparator;
        json += "    {";
        const char* memberSeparator = "";
        for (const auto& [member, text] : entry.items()) {
          json += memberSeparator + Dumped(member) + ": " + Dumped(text);
          memberSeparator = ", ";
        }
        json += "}";
        entrySeparator = ",\n";
      }
      if (!value.empty()) json += "\n  ";
      json += "]";
    } else {
      for (char c : Dumped(value, value.is_structured() ? 2 : -1)) {
        json += c;
        if (c == '\n') json += "  ";
      }
    }
  }
  return json + "\n}\n";
}

}  // namespace

std::string RenderJson(const Outcome& outcome, const std::vector<ExpectedValue>& expected,
                       const nlohmann::ordered_json* started) {
  std::string detail(outcome.detail.empty() ? DetailOf(outcome.kind) : outcome.detail);
  // Why a page failed, after the sentence that it did.
  if (outcome.kind == Outcome::Kind::LoadFailed && outcome.detail.empty() && !outcome.reason.empty())
    detail = "The page could not be loaded: " + outcome.reason + ".";
  nlohmann::ordered_json document = {{"status", StatusWord(outcome.kind)}, {"url", ValidUtf8(outcome.url)}};
  if (!detail.empty()) document["detail"] = ValidUtf8(detail);
  nlohmann::ordered_json fields = nlohmann::ordered_json::array();
  // Every entry as the web's parser reads it: empty names and trailing
  // blanks included, the body in its encoding, the query in its own.
  ForEachSentEntry(outcome, [&](std::string_view name, std::string_view value, std::string_view textEncoding) {
    DecodedText decodedName = DecodedSent(outcome, name, textEncoding);
    DecodedText decodedValue = DecodedSent(outcome, value, textEncoding);
    nlohmann::ordered_json entry = {{"name", decodedName.text}, {"value", decodedValue.text}};
    if (!decodedName.exact) entry["name_sent"] = PrintableUrl(name);
    if (!decodedValue.exact) entry["value_sent"] = PrintableUrl(value);
    fields.push_back(std::move(entry));
  });
  document["fields"] = std::move(fields);
  if (!expected.empty() && outcome.kind == Outcome::Kind::Submitted)
    document["values"] = TypedValues(outcome, expected, started);
  document["program"] = ProgramName;
  return Written(document);
}

}  // namespace formsnare
