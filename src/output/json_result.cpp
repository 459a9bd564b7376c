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

}  // namespace

std::string RenderJson(const Outcome& outcome, const std::vector<ExpectedValue>& expected) {
  std::string detail(outcome.detail.empty() ? DetailOf(outcome.kind) : outcome.detail);
  // Why a page failed, after the sentence that it did.
  if (outcome.kind == Outcome::Kind::LoadFailed && outcome.detail.empty() && !outcome.reason.empty())
    detail = "The page could not be loaded: " + outcome.reason + ".";
  std::string json = "{\n  \"status\": " + JsonString(StatusWord(outcome.kind)) + ",\n";
  json += "  \"url\": " + JsonString(ValidUtf8(outcome.url)) + ",\n";
  if (!detail.empty()) json += "  \"detail\": " + JsonString(ValidUtf8(detail)) + ",\n";
  json += "  \"fields\": [";
  const char* separator = "\n";
  bool any = false;
  // Every entry as the web's parser reads it: empty names and trailing
  // blanks included, the body in its encoding, the query in its own.
  ForEachSentEntry(outcome, [&](std::string_view name, std::string_view value, std::string_view textEncoding) {
    DecodedText decodedName = DecodedSent(outcome, name, textEncoding);
    DecodedText decodedValue = DecodedSent(outcome, value, textEncoding);
    json += separator;
    json += "    {\"name\": " + JsonString(decodedName.text) + ", \"value\": " + JsonString(decodedValue.text);
    if (!decodedName.exact) json += ", \"name_sent\": " + JsonString(PrintableUrl(name));
    if (!decodedValue.exact) json += ", \"value_sent\": " + JsonString(PrintableUrl(value));
    json += "}";
    separator = ",\n";
    any = true;
  });
  json += any ? "\n  ],\n" : "],\n";
  if (!expected.empty() && outcome.kind == Outcome::Kind::Submitted) {
    // One member a line, indented as the document's own members are.
    const std::string values =
        TypedValues(outcome, expected).dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    json += "  \"values\": ";
    for (char c : values) {
      json += c;
      if (c == '\n') json += "  ";
    }
    json += ",\n";
  }
  json += "  \"program\": \"" + std::string(ProgramName) + "\"\n}\n";
  return json;
}

}  // namespace formsnare
