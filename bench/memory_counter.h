// Counts the bytes the benchmark holds on the heap, and the peak since the
// last reset, by replacing the global allocation functions.
#pragma once

#include <cstddef>

namespace memory_counter {
size_t Current();
size_t Peak();
void ResetPeak();  // the peak becomes the current amount
}  // namespace memory_counter
