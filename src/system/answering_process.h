// A child process that answers the program's questions one at a time, over
// a socket of its own: forked before the window, so that what it loads (a
// JavaScript engine) never becomes part of the program, and started early,
// so that its setting up is done while the window opens. It ends when the
// program closes its end, whichever way the program ends.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

namespace formsnare {

class AnsweringProcess {
 public:
  // `start` runs once in the child, before the first question, and gives
  // what answers each; an exception there or in an answer is a question
  // left without an answer. Raises std::system_error when no child can be
  // started.
  using Answer = std::function<std::string(const std::string& question)>;
  explicit AnsweringProcess(const std::function<Answer()>& start);
  ~AnsweringProcess();
  AnsweringProcess(const AnsweringProcess&) = delete;
  AnsweringProcess& operator=(const AnsweringProcess&) = delete;

  // The child's answer, or nothing when it has none within the time (it
  // died, or is stuck): then it is asked nothing more.
  std::optional<std::string> Ask(const std::string& question, int milliseconds);

 private:
  int socket_ = -1;
  pid_t child_ = -1;
};

}  // namespace formsnare
