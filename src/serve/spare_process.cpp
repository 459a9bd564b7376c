#include "serve/spare_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <glib-unix.h>
#include <glib.h>

#include "serve/frame_kinds.h"
#include "system/end_signals.h"
#include "system/standard_streams.h"

namespace formsnare {

namespace {

constexpr auto Watched = static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR);

// A run sends its request as it connects and its go as soon as it has the
// answer: longer waits are a run that went on by itself.
constexpr std::chrono::milliseconds RequestWait{1000};
constexpr std::chrono::milliseconds GoWait{2000};

struct Waiting {
  const std::vector<std::string>& startingEnvironment;
  const std::function<bool(const RunRequest&)>& canShow;
  GMainLoop* loop = nullptr;
  unsigned control = 0;
  std::optional<TakenRun> taken;
};

// The run's request on a connection handed over.
std::optional<RunRequest> ReadRequest(int connection) {
  auto frame = ReceiveFrame(connection, RequestWait);
  if (!frame || frame->kind != RequestFrame || !frame->descriptors.empty()) return std::nullopt;
  return DecodeRunRequest(frame->payload);
}

// Makes the run's descriptors, folder and environment this process's own.
bool TakeOver(const RunRequest& request, std::vector<OwnedDescriptor>& standard) {
  for (int fd = 0; fd <= 2; ++fd)
    if (dup2(standard[static_cast<size_t>(fd)].Get(), fd) < 0) return false;
  if (chdir(request.folder.c_str()) != 0) return false;
  TakeRunEnvironment(request.environment);
  return true;
}

void TryConnection(Waiting& waiting, OwnedDescriptor connection) {
  // (A run whose bytes stop coming does not hold the spare.)
  const timeval bound{2, 0};
  setsockopt(connection.Get(), SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
  const auto request = ReadRequest(connection.Get());
  if (!request) return;
  if (!SameStartingEnvironment(waiting.startingEnvironment, request->environment) || !waiting.canShow(*request)) {
    SendFrame(connection.Get(), DeclinedFrame);
    return;
  }
  if (!SendFrame(connection.Get(), AcceptedFrame)) return;
  // The go brings the run's standard input, output and error.
  auto go = ReceiveFrame(connection.Get(), GoWait);
  if (!go || go->kind != GoFrame || go->descriptors.size() != 3) return;
  SendFrame(SpareControlDescriptor, TakenFrame);
  if (!TakeOver(*request, go->descriptors)) {
    // Half taken over: the run cannot go on here, and says so by the
    // connection's end.
    _exit(1);
  }
  waiting.taken.emplace(*request, std::move(connection));
}

gboolean OnControl(int, GIOCondition, gpointer data) {
  auto& waiting = *static_cast<Waiting*>(data);
  auto frame = ReceiveFrame(SpareControlDescriptor, std::chrono::milliseconds(0));
  if (frame && frame->kind == ConnectionFrame && frame->descriptors.size() == 1)
    TryConnection(waiting, std::move(frame->descriptors.front()));
  if (frame && !waiting.taken) return G_SOURCE_CONTINUE;
  // Taken, or the engine is gone.
  waiting.control = 0;
  g_main_loop_quit(waiting.loop);
  return G_SOURCE_REMOVE;
}

gboolean OnEndSignal(int, GIOCondition, gpointer data) {
  g_main_loop_quit(static_cast<Waiting*>(data)->loop);
  return G_SOURCE_CONTINUE;  // removed once the wait is over
}

// Until `stop` closes: an end signal the run passes on is sent to this
// process (its handler wakes whatever the run waits on); a run whose
// process is gone ends as if told to, and nothing of it reaches its
// caller any more.
void WatchConnection(int connection, int stop) {
  pollfd watched[] = {{connection, POLLIN, 0}, {stop, POLLIN, 0}};
  for (;;) {
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (watched[1].revents) return;
    const auto frame = ReceiveFrame(connection, std::chrono::milliseconds(0));
    if (frame && frame->kind == EndSignalFrame) {
      kill(getpid(), SIGTERM);
      continue;
    }
    DiscardStandardOutput();
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere >= 0) {
      dup2(nowhere, 2);
      close(nowhere);
    }
    kill(getpid(), SIGTERM);
    return;
  }
}

}  // namespace

void TakenRun::WatchTheRun() {
  if (watch_.joinable()) return;
  int stop[2];
  if (pipe2(stop, O_CLOEXEC) != 0) return;
  stopWatching_.Reset(stop[1]);
  watch_ = std::thread([connection = connection_.Get(), readEnd = OwnedDescriptor(stop[0])] {
    WatchConnection(connection, readEnd.Get());
  });
}

void TakenRun::StopWatching() {
  stopWatching_.Reset();
  if (watch_.joinable()) watch_.join();
}

void TakenRun::ReportStatus(int status) {
  // (The caller's end of the connection closes once it has the status.)
  StopWatching();
  SendFrame(connection_.Get(), StatusFrame, std::string_view(reinterpret_cast<const char*>(&status), sizeof status));
}

std::optional<TakenRun> AwaitARun(const std::vector<std::string>& startingEnvironment,
                                  const std::function<bool(const RunRequest&)>& canShow) {
  if (!SendFrame(SpareControlDescriptor, ReadyFrame)) return std::nullopt;
  Waiting waiting{startingEnvironment, canShow, nullptr, 0, std::nullopt};
  waiting.loop = g_main_loop_new(nullptr, FALSE);
  waiting.control = g_unix_fd_add(SpareControlDescriptor, Watched, OnControl, &waiting);
  const unsigned signals =
      EndSignalDescriptor() >= 0 ? g_unix_fd_add(EndSignalDescriptor(), G_IO_IN, OnEndSignal, &waiting) : 0;
  g_main_loop_run(waiting.loop);
  if (waiting.control) g_source_remove(waiting.control);
  if (signals) g_source_remove(signals);
  g_main_loop_unref(waiting.loop);
  // The line to the engine is no part of the run.
  close(SpareControlDescriptor);
  return std::move(waiting.taken);
}

}  // namespace formsnare
