/*
 * Turns submitted form text, still URL-encoded, into UTF-8 and records whether anything was lost
 * on the way. Escapes are undone first, which gives raw bytes; these are then read in the form's
 * encoding, by GLib's validator for UTF-8 and by iconv for other labels. Text that the outcome
 * already holds as decoded by the engine takes precedence over both. Bytes that cannot be read
 * become U+FFFD and clear the exact flag.
 */
#include "output/decoded_text.h"

#include <cerrno>

#include <glib.h>

namespace formsnare {

namespace {

std::string UrlDecodedBytes(std::string_view sent) {
  std::string bytes;
  bytes.reserve(sent.size());
  // An escape needs both digits inside the text: "%41+" gives "A" and a blank, while "a%2" stays
  // as it is.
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
  // The caller passes at least one byte. For E2 82 41, needed is 2, 82 fits and 41 does not, so
  // the length is 2 and 41 is read again as a character of its own.
  const unsigned char lead = bytes[0];
  size_t needed = 0;
  unsigned char lower = 0x80, upper = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF)
    needed = 1;
  else if (lead >= 0xE0 && lead <= 0xEF)
    needed = 2;
  else if (lead >= 0xF0 && lead <= 0xF4)
    needed = 3;
  // These leads narrow the second byte alone, which refuses overlong forms, surrogates and values
  // above U+10FFFF: E0 80 gives length 1.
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
    // Output is kept before the result is checked, since a full buffer (E2BIG) also leaves
    // converted text in it; the next pass goes on from where the input pointer stopped.
    decoded.text.append(buffer, out);
    if (result == static_cast<gsize>(-1) && errno != E2BIG) {
      // A byte this encoding does not have (or a sequence cut short).
      decoded.text += Replacement;
      decoded.exact = false;
      // Stepping over one byte guarantees progress; the call with null arguments then puts the
      // converter back in its initial shift state.
      ++in;
      --inLeft;
      g_iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
  }
  g_iconv_close(converter);
  return decoded;
}

std::string ValidUtf8(std::string_view text) { return Utf8WithReplacements(std::string(text)).text; }

DecodedText DecodedSent(const Outcome& outcome, std::string_view sent, std::string_view encoding) {
  // The encoding is part of the key because the same bytes can read differently in the body and in
  // the query.
  const auto found = outcome.engineDecoded.find(EngineDecodedKey(encoding, sent));
  if (found == outcome.engineDecoded.end()) return DecodeFormText(sent, encoding);
  return {found->second.text, found->second.exact};
}

std::string WithLineFeeds(std::string_view text) {
  std::string lines;
  lines.reserve(text.size());
  // Only a CR directly before an LF is dropped; a lone CR stays.
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
  return lines;
}

}  // namespace formsnare
