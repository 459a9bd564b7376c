// What a run sends the resident engine, from arbitrary bytes: a frame read
// from a socket is exactly the bytes that came (its kind, then as much
// payload as its length says, never more than the limit), and a request
// decoded from any payload encodes to a payload that decodes to the same
// request.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "serve/handoff_channel.h"
#include "serve/run_request.h"

using namespace formsnare;

namespace {

void CheckFrame(const uint8_t* data, size_t size) {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return;
  const OwnedDescriptor writer(pair[0]), reader(pair[1]);
  // (Small enough for the socket's buffer: written whole before the read.)
  const size_t sent = size < 65536 ? size : 65536;
  if (sent > 0 && write(writer.Get(), data, sent) != static_cast<ssize_t>(sent)) return;
  shutdown(writer.Get(), SHUT_WR);
  const auto frame = ReceiveFrame(reader.Get(), std::chrono::milliseconds(0));
  if (sent < 5) {
    FUZZ_CHECK(!frame);
    return;
  }
  uint32_t length;
  std::memcpy(&length, data + 1, sizeof length);
  const bool whole = length <= LongestFramePayload && 5 + static_cast<size_t>(length) <= sent;
  FUZZ_CHECK(static_cast<bool>(frame) == whole);
  if (!frame) return;
  FUZZ_CHECK(frame->kind == static_cast<char>(data[0]));
  FUZZ_CHECK(frame->payload == std::string(reinterpret_cast<const char*>(data) + 5, length));
  FUZZ_CHECK(frame->descriptors.empty());
}

void CheckRequest(const uint8_t* data, size_t size) {
  const auto request = DecodeRunRequest(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!request) return;
  const auto again = DecodeRunRequest(EncodeRunRequest(*request));
  FUZZ_CHECK(again);
  FUZZ_CHECK(again->arguments == request->arguments);
  FUZZ_CHECK(again->folder == request->folder);
  FUZZ_CHECK(again->environment == request->environment);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckFrame(data, size);
  CheckRequest(data, size);
  return 0;
}
