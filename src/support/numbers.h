#pragma once

#include <cstdint>
#include <string_view>

// The non-negative integer that `text` denotes, else `fallback`. Never fails:
// a parameter that is not a number simply keeps its default.
int32_t NumberOr(std::string_view text, int32_t fallback);
