#include "serve/resident_engine.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <glib/gi18n.h>

#include "serve/engine_socket.h"
#include "serve/frame_kinds.h"
#include "serve/handoff_channel.h"
#include "serve/spare_process.h"
#include "system/diagnostics.h"
#include "system/end_signals.h"

namespace formsnare {

namespace {

using Clock = std::chrono::steady_clock;

struct Spare {
  pid_t pid = -1;
  OwnedDescriptor control;
  bool ready = false;
};

// A new spare process: this program again, its line to the engine on
// descriptor 3, its standard output nowhere (it is no run's yet).
Spare StartSpare() {
  int line[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, line) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGCHLD, SIG_DFL);  // the run waits for children of its own
    dup2(line[1], SpareControlDescriptor);
    const int nowhere = open("/dev/null", O_RDWR);
    if (nowhere >= 0) {
      dup2(nowhere, STDIN_FILENO);
      dup2(nowhere, STDOUT_FILENO);
    }
    const char* arguments[] = {"formsnare", SpareArgument, nullptr};
    execv("/proc/self/exe", const_cast<char**>(arguments));
    _exit(127);
  }
  close(line[1]);
  if (pid < 0) {
    close(line[0]);
    return {};
  }
  Spare spare;
  spare.pid = pid;
  spare.control.Reset(line[0]);
  return spare;
}

// Tells a service manager that started the engine (NOTIFY_SOCKET) that it
// serves: a run that comes now is shown by a warm spare. (Said again each
// time a new spare is ready; a service manager takes the first.)
void NotifyReady() {
  const char* target = getenv("NOTIFY_SOCKET");
  if (!target || (target[0] != '/' && target[0] != '@')) return;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const size_t length = strlen(target);
  if (length >= sizeof address.sun_path) return;
  std::memcpy(address.sun_path, target, length);
  if (target[0] == '@') address.sun_path[0] = '\0';  // the abstract namespace
  const OwnedDescriptor socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!socket) return;
  const char message[] = "READY=1";
  sendto(socket.Get(), message, sizeof message - 1, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address),
         static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + length));
}

// After a spare failed before it was ready, the next one starts this much
// later: a second, doubling up to a minute.
std::chrono::seconds RetryAfter(int failures) {
  return std::chrono::seconds(std::min(60, 1 << std::min(failures - 1, 6)));
}

// Spares that fail one after another (1 + 2 + 4 s apart) are no passing
// trouble but one that stays, most often a display that is gone: the
// engine ends instead of trying for ever, and runs start cold.
constexpr int FailuresBeforeGivingUp = 4;

// Where a service manager hands its listening socket over.
constexpr int ActivatedDescriptor = 3;
// How long an engine started on demand waits for its next run.
constexpr int ActivatedIdleSeconds = 300;

class Engine {
 public:
  Engine(const EngineSettings& settings, OwnedDescriptor listener)
      : settings_(settings), listener_(std::move(listener)), lastRun_(Clock::now()) {}

  int Serve() {
    // Spares (and the runs they become) are reaped by the system as they
    // end: none lingers as a zombie, and the engine waits for none.
    signal(SIGCHLD, SIG_IGN);
    StartNextSpare();
    int status = 0;
    for (;;) {
      if (!spare_.control && Clock::now() >= retryAt_) StartNextSpare();
      pollfd entries[3] = {{listener_.Get(), POLLIN, 0},
                           {EndSignalDescriptor(), POLLIN, 0},
                           {spare_.control ? spare_.control.Get() : -1, POLLIN, 0}};
      if (failures_ >= FailuresBeforeGivingUp) {
        Warn(_("the resident engine ends: its spare processes keep failing to start"));
        status = 1;
        break;
      }
      if (poll(entries, 3, WaitMilliseconds()) < 0 && errno != EINTR) break;
      if (entries[1].revents) break;
      if (entries[2].revents) HearSpare();
      if (entries[0].revents) HandOver();
      if (settings_.idleSeconds && Clock::now() - lastRun_ >= std::chrono::seconds(*settings_.idleSeconds)) break;
    }
    if (spare_.pid > 0) kill(spare_.pid, SIGTERM);
    spare_ = {};
    return status;
  }

 private:
  int WaitMilliseconds() const {
    auto until = Clock::time_point::max();
    if (!spare_.control) until = retryAt_;
    if (settings_.idleSeconds) until = std::min(until, lastRun_ + std::chrono::seconds(*settings_.idleSeconds));
    if (until == Clock::time_point::max()) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60000));
  }

  void HearSpare() {
    const auto frame = ReceiveFrame(spare_.control.Get(), std::chrono::milliseconds(0));
    if (frame && frame->kind == ReadyFrame) {
      spare_.ready = true;
      failures_ = 0;
      NotifyReady();
    } else if (frame && frame->kind == TakenFrame) {
      // That process is the run's now; the next run gets a new one.
      StartNextSpare();
    } else if (!frame) {
      const bool wasReady = spare_.ready;
      spare_ = {};
      if (wasReady) {
        retryAt_ = Clock::now();
      } else {
        Failed();
      }
    }
  }

  // (A spare that cannot even be started, as when no process can be made,
  // is tried again later too, not at once.)
  void StartNextSpare() {
    spare_ = StartSpare();
    if (!spare_.control) Failed();
  }

  void Failed() {
    ++failures_;
    retryAt_ = Clock::now() + RetryAfter(failures_);
  }

  void HandOver() {
    OwnedDescriptor connection(accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!connection) return;
    lastRun_ = Clock::now();
    // No spare ready: the run sees its connection end, and starts itself.
    if (!PeerIsThisUser(connection.Get()) || !spare_.ready) return;
    SendFrame(spare_.control.Get(), ConnectionFrame, {}, {connection.Get()});
  }

  EngineSettings settings_;
  OwnedDescriptor listener_;
  Spare spare_;
  int failures_ = 0;
  Clock::time_point retryAt_ = Clock::now();
  Clock::time_point lastRun_;
};

// The listening socket a service manager handed over (socket activation:
// LISTEN_PID, LISTEN_FDS, the socket on descriptor 3), if it did; it is no
// spare's to inherit, nor are those variables.
OwnedDescriptor ActivatedListener() {
  const char* pid = getenv("LISTEN_PID");
  const char* count = getenv("LISTEN_FDS");
  const bool activated = pid && count && std::to_string(getpid()) == pid && std::string(count) == "1";
  unsetenv("LISTEN_PID");
  unsetenv("LISTEN_FDS");
  unsetenv("LISTEN_FDNAMES");
  if (!activated || fcntl(ActivatedDescriptor, F_SETFD, FD_CLOEXEC) != 0) return {};
  return OwnedDescriptor(ActivatedDescriptor);
}

}  // namespace

int ServeRuns(EngineSettings settings) {
  const auto path = EngineSocketPath();
  if (!path) {
    Warn(_("--serve needs a display and a runtime folder (XDG_RUNTIME_DIR) to serve"));
    return 1;
  }
  OwnedDescriptor listener = ActivatedListener();
  const bool activated = static_cast<bool>(listener);
  // Started on demand, it ends when it has not been asked for a while; the
  // service manager starts it again with the next run.
  if (activated && !settings.idleSeconds) settings.idleSeconds = ActivatedIdleSeconds;
  try {
    if (!activated) listener = ListenAsEngine(*path);
  } catch (const std::runtime_error& error) {
    Warn(error.what());
    return 1;
  }
  Engine engine(settings, std::move(listener));
  const int status = engine.Serve();
  if (!activated) unlink(path->c_str());
  return status;
}

}  // namespace formsnare
