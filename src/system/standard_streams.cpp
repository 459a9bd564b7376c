#include "system/standard_streams.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <system_error>
#include <fcntl.h>
#include <unistd.h>


namespace {
int outputFd = STDOUT_FILENO;
}

void ReserveStandardOutput() {
  // A caller that closes its end of the pipe must give us EPIPE, not kill us.
  std::signal(SIGPIPE, SIG_IGN);
  // Started with descriptor 1 closed, there is no standard output: writes
  // then report EBADF, and descriptor 1 is still plugged with /dev/null so
  // that no file opened later can take its place.
  outputFd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (devNull >= 0 && devNull != STDOUT_FILENO) {
    dup2(devNull, STDOUT_FILENO);  // dup2 clears close-on-exec on descriptor 1
    close(devNull);
  } else if (devNull == STDOUT_FILENO) {
    fcntl(STDOUT_FILENO, F_SETFD, 0);
  }
}

void WriteStandardOutput(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(outputFd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "Cannot write to standard output");
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void CloseStandardOutput() {
  if (outputFd < 0) return;
  close(outputFd);
  outputFd = -1;
}

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

std::string ReadStandardInput() {
  std::string bytes;
  size_t size = 0;
  for (;;) {
    if (bytes.size() - size < 65536) bytes.resize(std::max<size_t>(bytes.size() * 2, 1 << 20));
    ssize_t got = read(STDIN_FILENO, bytes.data() + size, bytes.size() - size);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "Cannot read standard input");
    }
    size += static_cast<size_t>(got);
  }
  bytes.resize(size);
  return bytes;
}
