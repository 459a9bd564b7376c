// Standard output, kept for the program's own text alone; and standard
// input, for a page handed over through a pipe.
//
// The browser engine starts helper processes that inherit our descriptors and
// may outlive us briefly; toolkit libraries may print. ReserveStandardOutput
// moves the caller's standard output to a private descriptor that no child
// inherits and points descriptor 1 at /dev/null, so nothing but the usage
// line, the result or an error description ever reaches the caller, and the
// caller's read ends as soon as we exit.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace formsnare {

void ReserveStandardOutput();
// From now on, what the program would write for its caller goes nowhere
// (the caller is gone).
void DiscardStandardOutput();

// Writes every byte, unchanged; raises std::system_error when the write fails
// (a closed pipe, a full device, a closed descriptor), and std::runtime_error
// when an end signal comes while a pipe's or socket's reader is not taking
// the bytes. (A terminal or a file is written as it takes the bytes.)
void WriteStandardOutput(std::string_view bytes);

// Closes the caller's standard output; later writes fail.
void CloseStandardOutput();

bool StandardInputIsTerminal();

using Deadline = std::chrono::steady_clock::time_point;
enum class InputEnd { Complete, Signalled, TimedOut, TooLarge };
// Every byte up to end-of-file into `bytes`, read in large blocks as they
// come; an end signal, the deadline or more than `limit` bytes stop the
// reading (and leave `bytes` empty). Raises std::system_error when the read
// fails.
InputEnd ReadStandardInput(std::string& bytes, std::optional<Deadline> deadline, size_t limit);
// The same for a descriptor; `what` names it in the error.
InputEnd ReadDescriptor(int fd, std::string& bytes, std::optional<Deadline> deadline, size_t limit,
                        const std::string& what);
// The same for a file the caller names, opened without waiting (a FIFO
// with no writer yet waits in the reading, where signals and the deadline
// reach it). Raises std::system_error naming the path when it cannot be
// opened or read, is a folder or a terminal.
InputEnd ReadNamedFile(const std::string& path, std::string& bytes, std::optional<Deadline> deadline, size_t limit);

}  // namespace formsnare
