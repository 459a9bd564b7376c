#include "system/diagnostics.h"

#include <cstdio>

#include <glib.h>

#include "system/ascii_text.h"

namespace formsnare {

std::string WithInvalidBytesEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const char* end = nullptr;
    g_utf8_validate_len(text.data(), text.size(), &end);
    const size_t valid = static_cast<size_t>(end - text.data());
    out.append(text.substr(0, valid));
    text.remove_prefix(valid);
    if (text.empty()) break;
    // One byte that begins no valid character here.
    AppendPercentByte(out, static_cast<unsigned char>(text.front()));
    text.remove_prefix(1);
  }
  return out;
}

namespace {

// A diagnostic is one line that a person reads: a message longer than
// this (a document's runaway token, a page's huge address) is cut.
constexpr size_t LongestMessage = 1000;

// Line breaks and terminal controls (C0, DEL, C1) as %XX: a caller's text
// in a message must neither break the line nor drive the terminal.
std::string WithControlsEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
      AppendPercentByte(out, byte);
    } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      AppendPercentByte(out, byte);
      AppendPercentByte(out, static_cast<unsigned char>(text[++i]));
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string DiagnosticLine(std::string_view message) {
  std::string text = WithControlsEscaped(WithInvalidBytesEscaped(message));
  if (text.size() > LongestMessage) {
    size_t cut = LongestMessage;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    text.resize(cut);
    text += "…";
  }
  return "formsnare: " + text + "\n";
}

void Warn(std::string_view message) {
  // (A formatted write: the program's fortified calls include this one.)
  std::fprintf(stderr, "%s", DiagnosticLine(message).c_str());
}

}  // namespace formsnare
