// Points descriptor 1 elsewhere while a test runs a piece of the program.
#pragma once

#include <unistd.h>
#include <cstdio>
#include <functional>
#include <string>

namespace formsnare {

class RedirectedStandardOutput {
 public:
  // target < 0: descriptor 1 is closed instead.
  explicit RedirectedStandardOutput(int target) : saved_(dup(STDOUT_FILENO)) {
    fflush(stdout);
    if (target >= 0)
      dup2(target, STDOUT_FILENO);
    else
      close(STDOUT_FILENO);
  }
  ~RedirectedStandardOutput() {
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
  RedirectedStandardOutput(const RedirectedStandardOutput&) = delete;
  RedirectedStandardOutput& operator=(const RedirectedStandardOutput&) = delete;

 private:
  int saved_;
};

// Everything `action` writes to descriptor 1.
inline std::string CaptureStandardOutput(const std::function<void()>& action) {
  char path[] = "/tmp/formsnare-out-XXXXXX";
  int file = mkstemp(path);
  unlink(path);
  {
    RedirectedStandardOutput redirect(file);
    action();
  }
  std::string text;
  char buffer[65536];
  ssize_t got;
  off_t offset = 0;
  while ((got = pread(file, buffer, sizeof buffer, offset)) > 0) {
    text.append(buffer, static_cast<size_t>(got));
    offset += got;
  }
  close(file);
  return text;
}

}  // namespace formsnare
