#include "serve/handoff_channel.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace formsnare {

void OwnedDescriptor::Reset(int fd) {
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
}

namespace {

// At most this many descriptors ride on one frame.
constexpr size_t MostDescriptors = 4;

bool WriteAll(int socket, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = send(socket, bytes, size, MSG_NOSIGNAL);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Waits for the socket to be readable; false when the wait ended first.
bool AwaitReadable(int socket, std::optional<std::chrono::milliseconds> wait) {
  pollfd entry{socket, POLLIN, 0};
  const int timeout = wait ? static_cast<int>(wait->count()) : -1;
  return poll(&entry, 1, timeout) == 1;
}

bool ReadAll(int socket, char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t got = recv(socket, bytes, size, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

bool SendFrame(int socket, char kind, std::string_view payload, const std::vector<int>& descriptors) {
  if (descriptors.size() > MostDescriptors || payload.size() > LongestFramePayload) return false;
  std::string head(1, kind);
  const auto length = static_cast<uint32_t>(payload.size());
  head.append(reinterpret_cast<const char*>(&length), sizeof length);
  // The kind's byte carries the descriptors.
  iovec part{head.data(), 1};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * MostDescriptors)] = {};
  if (!descriptors.empty()) {
    message.msg_control = control;
    message.msg_controllen = CMSG_SPACE(sizeof(int) * descriptors.size());
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int) * descriptors.size());
    std::memcpy(CMSG_DATA(header), descriptors.data(), sizeof(int) * descriptors.size());
  }
  ssize_t sent;
  do sent = sendmsg(socket, &message, MSG_NOSIGNAL);
  while (sent < 0 && errno == EINTR);
  if (sent != 1) return false;
  return WriteAll(socket, head.data() + 1, head.size() - 1) && WriteAll(socket, payload.data(), payload.size());
}

std::optional<Frame> ReceiveFrame(int socket, std::optional<std::chrono::milliseconds> wait) {
  if (!AwaitReadable(socket, wait)) return std::nullopt;
  Frame frame;
  iovec part{&frame.kind, 1};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * MostDescriptors)] = {};
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  ssize_t got;
  do got = recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
  while (got < 0 && errno == EINTR);
  if (got != 1) return std::nullopt;
  for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
    if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
    const size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (size_t i = 0; i < count; ++i) {
      int fd;
      std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof fd);
      frame.descriptors.emplace_back(fd);
    }
  }
  // Descriptors cut short by a full table are no handover.
  if (message.msg_flags & MSG_CTRUNC) return std::nullopt;
  uint32_t length = 0;
  if (!ReadAll(socket, reinterpret_cast<char*>(&length), sizeof length) || length > LongestFramePayload)
    return std::nullopt;
  frame.payload.resize(length);
  if (!ReadAll(socket, frame.payload.data(), length)) return std::nullopt;
  return frame;
}

std::string PackTexts(const std::vector<std::string>& texts) {
  std::string payload;
  for (const std::string& text : texts) {
    const auto length = static_cast<uint32_t>(text.size());
    payload.append(reinterpret_cast<const char*>(&length), sizeof length);
    payload += text;
  }
  return payload;
}

std::optional<std::vector<std::string>> UnpackTexts(std::string_view payload) {
  std::vector<std::string> texts;
  while (!payload.empty()) {
    uint32_t length = 0;
    if (payload.size() < sizeof length) return std::nullopt;
    std::memcpy(&length, payload.data(), sizeof length);
    payload.remove_prefix(sizeof length);
    if (payload.size() < length) return std::nullopt;
    texts.emplace_back(payload.substr(0, length));
    payload.remove_prefix(length);
  }
  return texts;
}

}  // namespace formsnare
