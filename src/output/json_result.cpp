#include "output/json_result.h"

#include <cerrno>

#include <glib.h>

#include "output/result.h"

namespace {

std::string UrlDecodedBytes(std::string_view sent) {
  std::string bytes;
  bytes.reserve(sent.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    char c = sent[i];
    if (c == '+') {
      bytes += ' ';
    } else if (c == '%' && i + 2 < sent.size() && g_ascii_isxdigit(sent[i + 1]) &&
               g_ascii_isxdigit(sent[i + 2])) {
      bytes += static_cast<char>(g_ascii_xdigit_value(sent[i + 1]) * 16 + g_ascii_xdigit_value(sent[i + 2]));
      i += 2;
    } else {
      bytes += c;  // a "%" that starts no escape stands for itself
    }
  }
  return bytes;
}

constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD

DecodedText Utf8WithReplacements(const std::string& bytes) {
  DecodedText decoded;
  const char* start = bytes.data();
  const char* end = start + bytes.size();
  while (start < end) {
    const char* valid_end = nullptr;
    if (g_utf8_validate(start, end - start, &valid_end)) {
      decoded.text.append(start, end);
      break;
    }
    decoded.text.append(start, valid_end);
    decoded.text += Replacement;
    decoded.exact = false;
    start = valid_end + 1;
  }
  return decoded;
}

bool IsUtf8Label(std::string_view encoding) {
  const std::string label(encoding);
  return label.empty() || g_ascii_strcasecmp(label.c_str(), "utf-8") == 0 ||
         g_ascii_strcasecmp(label.c_str(), "utf8") == 0 || g_ascii_strcasecmp(label.c_str(), "unicode-1-1-utf-8") == 0;
}

}  // namespace

DecodedText DecodeFormText(std::string_view sent, std::string_view encoding) {
  std::string bytes = UrlDecodedBytes(sent);
  if (IsUtf8Label(encoding)) return Utf8WithReplacements(bytes);
  std::string label(encoding);
  GIConv converter = g_iconv_open("UTF-8", label.c_str());
  if (converter == reinterpret_cast<GIConv>(-1)) {
    DecodedText decoded = Utf8WithReplacements(bytes);
    decoded.exact = false;  // an encoding we cannot read
    return decoded;
  }
  DecodedText decoded;
  char* in = bytes.data();
  gsize inLeft = bytes.size();
  char buffer[1024];
  while (inLeft > 0) {
    char* out = buffer;
    gsize outLeft = sizeof buffer;
    gsize result = g_iconv(converter, &in, &inLeft, &out, &outLeft);
    decoded.text.append(buffer, out);
    if (result == static_cast<gsize>(-1) && errno != E2BIG) {
      // A byte this encoding does not have (or a sequence cut short).
      decoded.text += Replacement;
      decoded.exact = false;
      ++in;
      --inLeft;
      g_iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
  }
  g_iconv_close(converter);
  return decoded;
}

std::string JsonString(std::string_view utf8) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string out = "\"";
  for (char c : utf8) {
    unsigned char byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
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
    case Outcome::Kind::Submitted: return "submitted";
    case Outcome::Kind::Cancelled: return "cancelled";
    case Outcome::Kind::Closed:
    case Outcome::Kind::Signalled: return "closed";
    case Outcome::Kind::TimedOut: return "timeout";
    case Outcome::Kind::LoadFailed: return "error";
  }
  return "error";
}

std::string_view DetailOf(Outcome::Kind kind) {
  switch (kind) {
    case Outcome::Kind::Closed:
    case Outcome::Kind::Signalled: return WarningDetail;
    case Outcome::Kind::TimedOut: return TimeoutDetail;
    case Outcome::Kind::LoadFailed: return ErrorDetail;
    default: return {};
  }
}

// Any text as valid UTF-8 for a JSON string: the URL as given may hold any bytes.
std::string AsUtf8(std::string_view text) { return Utf8WithReplacements(std::string(text)).text; }

}  // namespace

std::string RenderJson(const Outcome& outcome) {
  std::string detail(outcome.detail.empty() ? DetailOf(outcome.kind) : outcome.detail);
  // Why a page failed, after the sentence that it did.
  if (outcome.kind == Outcome::Kind::LoadFailed && outcome.detail.empty() && !outcome.reason.empty())
    detail = "The page could not be loaded: " + outcome.reason + ".";
  const std::string& encoding = outcome.encoding;
  std::string json = "{\n  \"status\": " + JsonString(StatusWord(outcome.kind)) + ",\n";
  json += "  \"url\": " + JsonString(AsUtf8(outcome.url)) + ",\n";
  if (!detail.empty()) json += "  \"detail\": " + JsonString(AsUtf8(detail)) + ",\n";
  json += "  \"fields\": [";
  const char* separator = "\n";
  const std::vector<SentPair> pairs = outcome.Pairs();
  for (const auto& [name, value] : pairs) {
    DecodedText decodedName = DecodeFormText(name, encoding);
    DecodedText decodedValue = DecodeFormText(value, encoding);
    json += separator;
    json += "    {\"name\": " + JsonString(decodedName.text) + ", \"value\": " + JsonString(decodedValue.text);
    if (!decodedName.exact) json += ", \"name_sent\": " + JsonString(PrintableUrl(name));
    if (!decodedValue.exact) json += ", \"value_sent\": " + JsonString(PrintableUrl(value));
    json += "}";
    separator = ",\n";
  }
  json += pairs.empty() ? "],\n" : "\n  ],\n";
  json += "  \"program\": \"Formsnare\"\n}\n";
  return json;
}
