#include "system/run_apart.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace formsnare {

int RunApart(const std::function<void()>& work) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    // The program's output is the parent's alone.
    close(STDOUT_FILENO);
    try {
      work();
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace formsnare
