#include "system/diagnostics.h"

#include <cstdio>

#include <glib.h>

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
    static constexpr char Hex[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(text.front());
    out += '%';
    out += Hex[byte >> 4];
    out += Hex[byte & 15];
    text.remove_prefix(1);
  }
  return out;
}

void Warn(std::string_view message) {
  std::fprintf(stderr, "formsnare: %s\n", WithInvalidBytesEscaped(message).c_str());
}
