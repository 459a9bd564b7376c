#include "output/json_result.h"

#include <cerrno>

#include <glib.h>

#include "output/result.h"

namespace formsnare {

namespace {

std::string UrlDecodedBytes(std::string_view sent) {
  std::string bytes;
  bytes.reserve(sent.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    char c = sent[i];
    if (c == '+') {
      bytes += ' ';
    } else if (c == '%' && i + 2 < sent.size() && g_ascii_isxdigit(sent[i + 1]) && g_ascii_isxdigit(sent[i + 2])) {
      bytes += static_cast<char>(g_ascii_xdigit_value(sent[i + 1]) * 16 + g_ascii_xdigit_value(sent[i + 2]));
      i += 2;
    } else {
      bytes += c;  // a "%" that starts no escape stands for itself
    }
  }
  return bytes;
}

constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD

// How many bytes one U+FFFD stands for where UTF-8 is invalid: the longest
// start of a well-formed sequence there, or the one byte (the Encoding
// Standard's UTF-8 decoder).
size_t InvalidSequenceLength(const unsigned char* bytes, size_t size) {
  const unsigned char lead = bytes[0];
  size_t needed = 0;
  unsigned char lower = 0x80, upper = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF)
    needed = 1;
  else if (lead >= 0xE0 && lead <= 0xEF)
    needed = 2;
  else if (lead >= 0xF0 && lead <= 0xF4)
    needed = 3;
  if (lead == 0xE0) lower = 0xA0;
  if (lead == 0xED) upper = 0x9F;
  if (lead == 0xF0) lower = 0x90;
  if (lead == 0xF4) upper = 0x8F;
  size_t length = 1;
  while (length <= needed && length < size && bytes[length] >= lower && bytes[length] <= upper) {
    lower = 0x80;
    upper = 0xBF;
    ++length;
  }
  return length;
}

DecodedText Utf8WithReplacements(const std::string& bytes) {
  DecodedText decoded;
  const char* start = bytes.data();
  const char* end = start + bytes.size();
  while (start < end) {
    const char* valid_end = nullptr;
    if (g_utf8_validate_len(start, static_cast<gsize>(end - start), &valid_end)) {
      decoded.text.append(start, end);
      break;
    }
    decoded.text.append(start, valid_end);
    // GLib stops at a zero byte; it is a character like any other (U+0000).
    if (*valid_end == '\0') {
      decoded.text += '\0';
      start = valid_end + 1;
      continue;
    }
    decoded.text += Replacement;
    decoded.exact = false;
    start = valid_end + InvalidSequenceLength(reinterpret_cast<const unsigned char*>(valid_end),
                                              static_cast<size_t>(end - valid_end));
  }
  return decoded;
}

}  // namespace

DecodedText DecodeFormText(std::string_view sent, std::string_view encoding) {
  std::string bytes = UrlDecodedBytes(sent);
  if (IsUtf8Label(encoding)) return Utf8WithReplacements(bytes);
  std::string label(encoding);
  GIConv converter = g_iconv_open("UTF-8", label.c_str());
  if (converter == reinterpret_cast<GIConv>(-1)) {  // NOLINT(performance-no-int-to-ptr): GLib's failure value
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

// Any text as valid UTF-8 for a JSON string: the URL as given may hold any bytes.
std::string AsUtf8(std::string_view text) { return Utf8WithReplacements(std::string(text)).text; }

// A text as the engine decoded it, when it did; else as we can.
DecodedText Decoded(const Outcome& outcome, std::string_view sent, std::string_view encoding) {
  const auto found = outcome.engineDecoded.find(EngineDecodedKey(encoding, sent));
  if (found == outcome.engineDecoded.end()) return DecodeFormText(sent, encoding);
  return {found->second.text, found->second.exact};
}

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
  bool any = false;
  // Every entry as the web's parser reads it: empty names and trailing
  // blanks included, the body in its encoding, the query in its own.
  auto addEntries = [&](std::string_view text, std::string_view textEncoding) {
    ForEachEntry(text, [&](std::string_view name, std::string_view value) {
      DecodedText decodedName = Decoded(outcome, name, textEncoding);
      DecodedText decodedValue = Decoded(outcome, value, textEncoding);
      json += separator;
      json += "    {\"name\": " + JsonString(decodedName.text) + ", \"value\": " + JsonString(decodedValue.text);
      if (!decodedName.exact) json += ", \"name_sent\": " + JsonString(PrintableUrl(name));
      if (!decodedValue.exact) json += ", \"value_sent\": " + JsonString(PrintableUrl(value));
      json += "}";
      separator = ",\n";
      any = true;
    });
  };
  const std::string_view queryEncoding = outcome.queryEncoding.empty() ? encoding : outcome.queryEncoding;
  ForEachSubmittedPart(outcome.body, outcome.query, outcome.methods, [&](std::string_view part, bool isQuery) {
    addEntries(part, isQuery ? queryEncoding : encoding);
  });
  json += any ? "\n  ],\n" : "],\n";
  json += "  \"program\": \"" + std::string(ProgramName) + "\"\n}\n";
  return json;
}

}  // namespace formsnare
