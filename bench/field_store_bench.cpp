// Adds 1,000,000 pairs to a result's fields, half under distinct names and half
// under 50 names repeated 10,000 times each (names end in a letter, so
// that no name is another's numbered key), and prints the cost per pair
// in each decade of the store's growth: it should stay flat.
#include <chrono>
#include <cstdio>
#include <string>

#include "output/numbered_fields.h"

using namespace formsnare;

int main() {
  NumberedFields fields;
  using Clock = std::chrono::steady_clock;
  const long checkpoints[] = {1000, 10000, 100000, 1000000};
  long added = 0;
  std::string name;
  std::printf("%-22s %12s %14s\n", "pairs", "ns per pair", "store entries");
  for (long checkpoint : checkpoints) {
    long from = added;
    auto start = Clock::now();
    for (; added < checkpoint; ++added) {
      if (added % 2 == 0) {
        name = "field" + std::to_string(added) + "x";
      } else {
        name = "repeated" + std::to_string((added / 2) % 50) + "x";
      }
      fields.Add(name, "value" + std::to_string(added));
    }
    double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    std::printf("%7ld .. %-10ld %12.1f %14zu\n", from, checkpoint, ns / double(checkpoint - from),
                fields.Store().Size());
  }
}
