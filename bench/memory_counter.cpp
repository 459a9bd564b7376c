/*
 * Plain and array new and delete share one pair of functions that raise and lower a running byte
 * total.
 */
#include "memory_counter.h"

#include <malloc.h>
#include <cstdlib>
#include <new>

namespace {
size_t current = 0;
size_t peak = 0;

void* Allocate(size_t size) {
  // malloc(0) may return null, which the check below would take for exhausted memory.
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  current += malloc_usable_size(p);
  if (current > peak) peak = current;
  return p;
}

void Release(void* p) {
  if (!p) return;
  // Read before the block is freed, and by the same measure as on allocation, so that the total
  // balances.
  current -= malloc_usable_size(p);
  std::free(p);
}
}  // namespace

namespace memory_counter {
size_t Current() { return current; }
size_t Peak() { return peak; }
void ResetPeak() { peak = current; }
}  // namespace memory_counter

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
