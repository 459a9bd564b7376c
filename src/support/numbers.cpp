/*
 * Reads a non-negative integer, treating a negative one like unreadable text.
 */
#include "support/numbers.h"

#include "runtime/sysutils.h"

int32_t NumberOr(std::string_view text, int32_t fallback) {
  auto value = TryStrToInt(text);
  return value && *value >= 0 ? *value : fallback;
}
