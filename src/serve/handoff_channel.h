// The frames a run and the resident engine exchange over their socket: a
// kind, a payload of bytes and, with a frame, descriptors handed over
// (the run's standard input, output and error go with its go-ahead).
//
// The socket is a stream: a frame is its kind (one byte), its payload's
// length (four bytes, the machine's order: both ends are on one machine)
// and the payload; descriptors travel with its first byte.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formsnare {

// A descriptor owned: closed when it goes.
class OwnedDescriptor {
 public:
  OwnedDescriptor() = default;
  explicit OwnedDescriptor(int fd) : fd_(fd) {}
  ~OwnedDescriptor() { Reset(); }
  OwnedDescriptor(OwnedDescriptor&& other) noexcept : fd_(other.Release()) {}
  OwnedDescriptor& operator=(OwnedDescriptor&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  OwnedDescriptor(const OwnedDescriptor&) = delete;
  OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;

  int Get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd = -1);

 private:
  int fd_ = -1;
};

struct Frame {
  char kind = 0;
  std::string payload;
  std::vector<OwnedDescriptor> descriptors;
};

// The largest payload taken: a command line and an environment fit many
// times over.
constexpr size_t LongestFramePayload = size_t{16} << 20;

// Writes the whole frame (with `descriptors`, which stay the caller's);
// false when the other end is gone or the write failed.
bool SendFrame(int socket, char kind, std::string_view payload = {}, const std::vector<int>& descriptors = {});

// The next frame, waiting at most `wait` for its first byte (for ever
// without); nothing when the other end has closed, the wait is over, a
// signal interrupted it, or what came is no frame.
std::optional<Frame> ReceiveFrame(int socket, std::optional<std::chrono::milliseconds> wait = std::nullopt);

// A list of byte strings as one payload, and back (nothing when the
// payload is no such list).
std::string PackTexts(const std::vector<std::string>& texts);
std::optional<std::vector<std::string>> UnpackTexts(std::string_view payload);

}  // namespace formsnare
