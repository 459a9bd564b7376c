#include "serve/served_run.h"

#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <glib.h>
#include <glib/gi18n.h>

#include "serve/engine_socket.h"
#include "serve/frame_kinds.h"
#include "serve/handoff_channel.h"
#include "serve/run_request.h"
#include "system/end_signals.h"

namespace formsnare {

namespace {

// How long a run waits for the engine's answer: it comes in a few
// milliseconds; this bounds only an engine that hangs.
constexpr std::chrono::milliseconds AnswerWait{500};

bool StandardDescriptorsOpen() {
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) < 0) return false;
  return true;
}

// From the moment the engine shows the run: its end, with the end signals
// that come meanwhile passed on.
ServedRun AwaitTheEnd(int socket) {
  const ServedRunLost lost{_("the resident engine ended before the run did")};
  for (;;) {
    pollfd entries[2] = {{socket, POLLIN, 0}, {EndSignalDescriptor(), POLLIN, 0}};
    const nfds_t count = entries[1].fd >= 0 ? 2 : 1;
    if (poll(entries, count, -1) < 0) {
      if (errno == EINTR) continue;
      return lost;
    }
    if (count == 2 && entries[1].revents) {
      DrainEndSignals();
      SendFrame(socket, EndSignalFrame);
    }
    if (!entries[0].revents) continue;
    const auto frame = ReceiveFrame(socket, std::chrono::milliseconds(0));
    if (!frame || frame->kind != StatusFrame || frame->payload.size() != sizeof(int)) return lost;
    ServedStatus ended;
    std::memcpy(&ended.status, frame->payload.data(), sizeof ended.status);
    return ended;
  }
}

}  // namespace

ServedRun RunOnTheEngine(const std::vector<std::string>& arguments) {
  // (A closed standard descriptor cannot be handed over; the run starts
  // itself, as it takes one.)
  if (!StandardDescriptorsOpen()) return NotServed{};
  OwnedDescriptor socket;
  for (const std::string& path : EngineSocketPaths())
    if (!socket) socket = ConnectToEngine(path);
  if (!socket) return NotServed{};
  g_autofree char* folder = g_get_current_dir();
  const RunRequest request{arguments, folder, ProcessEnvironment()};
  if (!SendFrame(socket.Get(), RequestFrame, EncodeRunRequest(request))) return NotServed{};
  const auto answer = ReceiveFrame(socket.Get(), AnswerWait);
  if (!answer || answer->kind != AcceptedFrame) return NotServed{};
  // Until the engine has this, it shows nothing: a run that goes on by
  // itself meanwhile is never shown twice. The standard descriptors go
  // only now, to a process that reads them at once: sent with the request
  // to an engine that never took it, they would wait in its socket, and
  // the caller reading this run's output would wait for ever.
  if (!SendFrame(socket.Get(), GoFrame, {}, {0, 1, 2})) return NotServed{};
  return AwaitTheEnd(socket.Get());
}

}  // namespace formsnare
