#include "system/answering_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace formsnare {

namespace {

using Clock = std::chrono::steady_clock;

// Each message: its length (8 bytes, this machine's order), then its bytes.
bool WriteAll(int socket, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = send(socket, data, size, MSG_NOSIGNAL);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool WriteMessage(int socket, const std::string& message) {
  const uint64_t length = message.size();
  return WriteAll(socket, reinterpret_cast<const char*>(&length), sizeof length) &&
         WriteAll(socket, message.data(), message.size());
}

// Reads `size` bytes by the deadline (none: wait as long as it takes).
bool ReadAll(int socket, char* data, size_t size, std::optional<Clock::time_point> deadline) {
  while (size > 0) {
    if (deadline) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd ready{socket, POLLIN, 0};
      const int polled = poll(&ready, 1, static_cast<int>(left));
      if (polled < 0 && errno == EINTR) continue;
      if (polled <= 0) return false;
    }
    const ssize_t got = recv(socket, data, size, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    data += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

std::optional<std::string> ReadMessage(int socket, std::optional<Clock::time_point> deadline) {
  uint64_t length = 0;
  if (!ReadAll(socket, reinterpret_cast<char*>(&length), sizeof length, deadline)) return std::nullopt;
  std::string message(length, '\0');
  if (!ReadAll(socket, message.data(), message.size(), deadline)) return std::nullopt;
  return message;
}

[[noreturn]] void Serve(int socket, const std::function<AnsweringProcess::Answer()>& start) {
  // The program's output is its own, and so are its signals: the child
  // ends when the program's end of the socket closes.
  close(STDOUT_FILENO);
  close(STDIN_FILENO);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  sigset_t none;
  sigemptyset(&none);
  for (int end : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(end, SIG_IGN);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  AnsweringProcess::Answer answer;
  try {
    answer = start();
  } catch (...) {
  }
  while (std::optional<std::string> question = ReadMessage(socket, std::nullopt)) {
    std::string said;
    bool answered = false;
    try {
      if (answer) {
        said = answer(*question);
        answered = true;
      }
    } catch (...) {
    }
    if (!answered) _exit(1);  // the program hears nothing: no answer
    if (!WriteMessage(socket, said)) break;
  }
  _exit(0);
}

}  // namespace

AnsweringProcess::AnsweringProcess(const std::function<Answer()>& start) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
    throw std::system_error(errno, std::generic_category(), "socketpair");
  child_ = fork();
  if (child_ < 0) {
    const int error = errno;
    close(ends[0]);
    close(ends[1]);
    throw std::system_error(error, std::generic_category(), "fork");
  }
  if (child_ == 0) {
    close(ends[0]);
    Serve(ends[1], start);
  }
  close(ends[1]);
  socket_ = ends[0];
}

AnsweringProcess::~AnsweringProcess() {
  if (socket_ >= 0) close(socket_);
  if (child_ > 0) {
    // Its end closed, the child ends at once; one that is stuck is ended.
    kill(child_, SIGKILL);
    while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
}

std::optional<std::string> AnsweringProcess::Ask(const std::string& question, int milliseconds) {
  if (socket_ < 0) return std::nullopt;
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  // A child that reads nothing holds up a long question no longer either.
  timeval limit{milliseconds / 1000, suseconds_t{milliseconds % 1000} * 1000};
  setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  std::optional<std::string> answer;
  if (WriteMessage(socket_, question)) answer = ReadMessage(socket_, deadline);
  if (!answer) {
    // Stuck or gone: it is asked nothing more, and ends now.
    close(socket_);
    socket_ = -1;
    kill(child_, SIGKILL);
  }
  return answer;
}

}  // namespace formsnare
