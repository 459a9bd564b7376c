// Values handed to the page's scripts in the capture world.
#pragma once

#include <cstdio>
#include <string>

#include <glib.h>

namespace formsnare {

// A text as a JavaScript string literal (valid UTF-8 first).
inline std::string JsString(const std::string& text) {
  g_autofree char* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
  std::string literal = "\"";
  for (const char* c = valid; *c; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (*c == '"' || *c == '\\') {
      literal += '\\';
      literal += *c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      literal += escaped;
    } else {
      literal += *c;
    }
  }
  return literal + "\"";
}

}  // namespace formsnare
