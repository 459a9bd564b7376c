// Starts a command and times the moment the X server maps its first
// top-level window. Prints "start T" (the moment of the start on the
// monotonic clock, in milliseconds) and then "mapped MS" (milliseconds from
// the start; -1 when nothing was mapped within 30 s).
// Without --type it then ends the command (SIGTERM, then SIGKILL). With
// --type it gives the window the keyboard and types "a" every 5 ms, as an
// impatient user would, until its standard input ends; then it ends the
// command. --type-slowly types one every 50 ms instead, as a quick typist
// does. With --answer it gives the window the keyboard the moment it is
// mapped, types "a" and Return at once (a user answering without waiting),
// waits up to 30 s for the command to end by itself, and prints "ended MS"
// (from the start) and "landed 1" when the command's output holds the "a"
// ("landed 0" when the key was lost). The command's standard error is
// map_timer's.
// Usage: map_timer [--type|--type-slowly|--answer] COMMAND [ARGS...]
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

double MonotonicMilliseconds(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

// The window may be gone by the time a request reaches the server.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

bool InputEnded() {
  pollfd in{STDIN_FILENO, POLLIN, 0};
  if (poll(&in, 1, 0) <= 0) return false;
  char buffer[64];
  return read(STDIN_FILENO, buffer, sizeof buffer) <= 0;
}

void TypeUntilInputEnds(Display* display, Window window, std::chrono::milliseconds pace) {
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  const KeyCode key = XKeysymToKeycode(display, XStringToKeysym("a"));
  while (!InputEnded()) {
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XFlush(display);
    std::this_thread::sleep_for(pace);
  }
}

// Types "a" and Return into the window, as fast as the server takes them.
void Answer(Display* display, Window window) {
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  for (const char* name : {"a", "Return"}) {
    const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(name));
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
  }
  XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
  const bool slowly = argc > 1 && std::strcmp(argv[1], "--type-slowly") == 0;
  const bool type = slowly || (argc > 1 && std::strcmp(argv[1], "--type") == 0);
  const bool answer = argc > 1 && std::strcmp(argv[1], "--answer") == 0;
  char** command = argv + (type || answer ? 2 : 1);
  if (!*command) return 2;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 2;
  XSetErrorHandler(IgnoreErrors);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  int output[2] = {-1, -1};
  if (answer && pipe(output) != 0) return 2;
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, STDIN_FILENO);
    dup2(answer ? output[1] : devNull, STDOUT_FILENO);
    if (answer) {
      close(output[0]);
      close(output[1]);
    }
    execvp(command[0], command);
    _exit(127);
  }
  std::printf("start %.3f\n", MonotonicMilliseconds(start));
  std::fflush(stdout);
  double ms = -1;
  Window mapped = 0;
  auto deadline = start + std::chrono::seconds(30);
  while (ms < 0 && std::chrono::steady_clock::now() < deadline) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect) {
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        mapped = event.xmap.window;
        break;
      }
    }
    if (ms < 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  std::printf("mapped %.1f\n", ms);
  std::fflush(stdout);
  if (type && mapped) TypeUntilInputEnds(display, mapped, std::chrono::milliseconds(slowly ? 50 : 5));
  if (answer) {
    close(output[1]);
    if (mapped) Answer(display, mapped);
    // A dialog that did not take the answer is ended after a while: its
    // answer did not land.
    std::thread guard([pid] {
      for (int i = 0; i < 3000 && kill(pid, 0) == 0; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) != 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      kill(-pid, SIGKILL);
    });
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<size_t>(got));
    guard.join();
    waitpid(pid, nullptr, 0);
    std::printf("ended %.1f\nlanded %d\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
                text.find('a') != std::string::npos ? 1 : 0);
    return ms < 0 ? 1 : 0;
  }
  kill(-pid, SIGTERM);
  for (int i = 0; i < 200 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return ms < 0 ? 1 : 0;
}
