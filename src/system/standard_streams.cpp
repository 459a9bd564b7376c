#include "system/standard_streams.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include <glib/gi18n.h>

#include "system/end_signals.h"

namespace formsnare {

namespace {

// The caller's standard output. A served run's watch discards it from a
// thread of its own: the descriptor is changed under `outputChange`, and
// read as it is for each write.
std::atomic<int> outputFd = STDOUT_FILENO;
std::mutex outputChange;

// Waits until `fd` is ready for `events` (true), an end signal is there
// (false), or the deadline passes (false, with `timedOut` set). Reading
// gives way to a signal; writing goes on while the reader reads, and stops
// for a signal only when the reader does not.
enum class Priority { Signal, Ready };
bool WaitFor(int fd, short events, std::optional<Deadline> deadline, Priority priority, bool& timedOut) {
  timedOut = false;
  for (;;) {
    // Checked every time: an input that is always ready never ends the wait.
    if (deadline && std::chrono::steady_clock::now() >= *deadline) {
      timedOut = true;
      return false;
    }
    pollfd watched[2] = {{fd, events, 0}, {EndSignalDescriptor(), POLLIN, 0}};
    int wait = -1;
    if (deadline) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
      wait = static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
    }
    int ready = poll(watched, 2, wait);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return true;  // let the read or write itself say what is wrong
    }
    if (priority == Priority::Ready && watched[0].revents) return true;
    if (watched[1].revents) return false;
    if (watched[0].revents) return true;
  }
}

}  // namespace

void ReserveStandardOutput() {
  const std::lock_guard lock(outputChange);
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

void DiscardStandardOutput() {
  const std::lock_guard lock(outputChange);
  const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (devNull < 0) return;
  if (outputFd >= 0) {
    dup3(devNull, outputFd, O_CLOEXEC);
    close(devNull);
  } else {
    outputFd = devNull;
  }
}

void WriteStandardOutput(std::string_view bytes) {
  // A reader that stops reading must not hold the run past a signal: the
  // output is written only as fast as it is taken, and a signal that is
  // there while the reader takes nothing ends the write. A pipe takes PIPE_BUF bytes without
  // blocking once poll says it is writable; a socket is told not to block.
  if (outputFd < 0) throw std::system_error(EBADF, std::generic_category(), _("Cannot write to standard output"));
  struct stat status {};
  const bool known = fstat(outputFd, &status) == 0;
  const bool pipe = known && S_ISFIFO(status.st_mode), socket = known && S_ISSOCK(status.st_mode);
  while (!bytes.empty()) {
    bool timedOut;
    if (!WaitFor(outputFd, POLLOUT, std::nullopt, Priority::Ready, timedOut))
      throw std::runtime_error(
          _("Cannot write to standard output: the run was asked to end while the reader was not reading"));
    ssize_t written =
        socket ? send(outputFd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL)
               : write(outputFd, bytes.data(), pipe ? std::min<size_t>(bytes.size(), PIPE_BUF) : bytes.size());
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (written < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), _("Cannot write to standard output"));
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void CloseStandardOutput() {
  const std::lock_guard lock(outputChange);
  if (outputFd < 0) return;
  close(outputFd);
  outputFd = -1;
}

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

InputEnd ReadStandardInput(std::string& bytes, std::optional<Deadline> deadline, size_t limit) {
  return ReadDescriptor(STDIN_FILENO, bytes, deadline, limit, _("Cannot read standard input"));
}

InputEnd ReadNamedFile(const std::string& path, std::string& bytes, std::optional<Deadline> deadline, size_t limit) {
  // Not blocking: a FIFO without a writer would hold open() until one came,
  // deaf to signals and the deadline; so does a device that is slow to open.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), path);
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat status {};
  if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode))
    throw std::system_error(EISDIR, std::generic_category(), path);
  if (isatty(fd) == 1) throw std::system_error(ENOTSUP, std::generic_category(), path);
  return ReadDescriptor(fd, bytes, deadline, limit, path);
}

InputEnd ReadDescriptor(int fd, std::string& bytes, std::optional<Deadline> deadline, size_t limit,
                        const std::string& what) {
  bytes.clear();
  size_t size = 0;
  for (;;) {
    if (size > limit) {
      bytes.clear();
      bytes.shrink_to_fit();
      return InputEnd::TooLarge;
    }
    if (bytes.size() - size < 65536) bytes.resize(std::min(std::max<size_t>(bytes.size() * 2, 1 << 20), limit + 65537));
    bool timedOut;
    if (!WaitFor(fd, POLLIN, deadline, Priority::Signal, timedOut)) {
      bytes.clear();
      return timedOut ? InputEnd::TimedOut : InputEnd::Signalled;
    }
    ssize_t got = read(fd, bytes.data() + size, bytes.size() - size);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      throw std::system_error(errno, std::generic_category(), what);
    }
    size += static_cast<size_t>(got);
  }
  bytes.resize(size);
  return InputEnd::Complete;
}

}  // namespace formsnare
