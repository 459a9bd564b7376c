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

std::string DiagnosticLine(std::string_view message) { return "formsnare: " + WithInvalidBytesEscaped(message) + "\n"; }

void Warn(std::string_view message) {
  // (A formatted write: the program's fortified calls include this one.)
  std::fprintf(stderr, "%s", DiagnosticLine(message).c_str());
}

}  // namespace formsnare
