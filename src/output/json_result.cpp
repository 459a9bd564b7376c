#include "output/json_result.h"

#include <glib.h>

#include "output/decoded_text.h"
#include "output/result.h"

namespace formsnare {

std::string JsonString(std::string_view utf8) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string out = "\"";
  for (char c : utf8) {
    unsigned char byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20) {
          out += "\\u00";
          out += Hex[byte >> 4];
          out += Hex[byte & 15];
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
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

std::string RenderJson(const Outcome& outcome) {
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
  json += "  \"program\": \"" + std::string(ProgramName) + "\"\n}\n";
  return json;
}

}  // namespace formsnare
