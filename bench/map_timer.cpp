// Starts a command and prints how many milliseconds pass until the X server
// maps its first top-level window; then ends the command (SIGTERM, then
// SIGKILL) and waits for it. Usage: map_timer COMMAND [ARGS...]
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 2;
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  double ms = -1;
  auto deadline = start + std::chrono::seconds(30);
  while (ms < 0 && std::chrono::steady_clock::now() < deadline) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect) {
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        break;
      }
    }
    if (ms < 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  std::printf("%.1f\n", ms);
  std::fflush(stdout);
  kill(-pid, SIGTERM);
  for (int i = 0; i < 200 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return ms < 0 ? 1 : 0;
}
