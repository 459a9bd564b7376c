#include "system/text_format.h"

#include <cstdarg>

namespace formsnare {

std::string Printf(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  g_autofree char* text = g_strdup_vprintf(format, arguments);
  va_end(arguments);
  return text;
}

}  // namespace formsnare
