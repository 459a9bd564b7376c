// Parses and composes request bodies of 1 KiB, 1 MiB and 16 MiB in each
// format and prints the throughput and the peak heap memory the work took
// beyond the body itself.
#include <chrono>
#include <cstdio>
#include <string>

#include "memory_counter.h"
#include "output/result.h"

using namespace formsnare;

namespace {

// Pairs like "name123=some+value%2C+4567", every fourth under one of a few
// repeated names, until the body has `size` bytes.
std::string MakeBody(size_t size) {
  std::string body;
  body.reserve(size + 64);
  for (long i = 0; body.size() < size; ++i) {
    if (!body.empty()) body += '&';
    if (i % 4 == 3)
      body += "choice" + std::to_string(i % 7);
    else
      body += "name" + std::to_string(i);
    body += "=some+value%2C+" + std::to_string(i % 10000);
  }
  body.resize(size);
  return body;
}

}  // namespace

int main() {
  using Clock = std::chrono::steady_clock;
  std::printf("%-8s %-6s %10s %10s %12s %14s\n", "body", "format", "pairs", "MB/s", "ns per byte", "peak / body");
  for (size_t size : {size_t(1) << 10, size_t(1) << 20, size_t(16) << 20}) {
    std::string body = MakeBody(size);
    for (int format = 1; format <= 4; ++format) {
      // Small bodies are repeated so that the clock has something to measure.
      int rounds = size < (1 << 20) ? 2000 : 1;
      size_t resultSize = 0;
      double seconds = 0;
      size_t peak = 0;
      size_t pairs = 0;
      for (int round = 0; round < rounds; ++round) {
        std::string copy = body;
        memory_counter::ResetPeak();
        size_t before = memory_counter::Current();
        auto start = Clock::now();
        // The program hands the body over without a copy, as here.
        Outcome outcome = SubmissionOutcome("http://127.0.0.1/submit", std::move(copy), Methods::BodyOnly, "UTF-8");
        NumberedFields fields = ResultFields(outcome, static_cast<Format>(format));
        pairs = fields.Store().Size();
        std::string result = RenderFields(std::move(fields), static_cast<Format>(format));
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        resultSize = result.size();
        peak = memory_counter::Peak() - before;
      }
      double bytes = double(size) * rounds;
      std::printf("%-8s %-6d %10zu %10.1f %12.2f %14.2f\n",
                  size < (1 << 20)    ? "1 KiB"
                  : size < (16 << 20) ? "1 MiB"
                                      : "16 MiB",
                  format, pairs, bytes / seconds / 1e6, seconds * 1e9 / bytes, double(peak) / double(size));
      (void)resultSize;
    }
  }
}
