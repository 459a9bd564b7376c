#include "system/end_signals.h"

#include <fcntl.h>
#include <unistd.h>
#include <csignal>

namespace formsnare {

namespace {

constexpr int EndSignals[] = {SIGTERM, SIGINT, SIGHUP};
volatile sig_atomic_t arrived = 0;
int wakeRead = -1, wakeWrite = -1;

void OnEndSignal(int) {
  arrived = 1;
  if (wakeWrite >= 0) {
    char byte = 1;
    ssize_t ignored = write(wakeWrite, &byte, 1);  // a full pipe is awake enough
    (void)ignored;
  }
}

}  // namespace

void CatchEndSignals() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    // Clear of descriptors 0 to 2, which may be closed when we start and
    // must stay free for standard input, output and error.
    wakeRead = fcntl(fds[0], F_DUPFD_CLOEXEC, 3);
    wakeWrite = fcntl(fds[1], F_DUPFD_CLOEXEC, 3);
    close(fds[0]);
    close(fds[1]);
  }
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signalNumber : EndSignals) sigaction(signalNumber, &action, nullptr);
}

bool EndSignalArrived() {
  if (arrived) return true;
  // Sent to the process but not yet handled by any of its threads.
  sigset_t pending;
  if (sigpending(&pending) != 0) return false;
  for (int signalNumber : EndSignals)
    if (sigismember(&pending, signalNumber) == 1) return true;
  return false;
}

int EndSignalDescriptor() { return wakeRead; }

void DrainEndSignals() {
  char buffer[64];
  while (wakeRead >= 0 && read(wakeRead, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace formsnare
