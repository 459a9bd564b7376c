#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

#include "system/diagnostics.h"
#include "system/standard_streams.h"
#include "unit/stdout_redirect.h"

namespace formsnare {

namespace {

TEST(WriteStandardOutputTest, FullDeviceIsReported) {
  int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  {
    // The inner block puts descriptor 1 back before full is closed.
    RedirectedStandardOutput redirect(full);
    EXPECT_THROW(WriteStandardOutput("a=1\n"), std::system_error);
  }
  close(full);
}

TEST(WriteStandardOutputTest, ClosedStandardOutputIsReported) {
  // With descriptor 1 closed the write fails with EBADF, whose text ends the message.
  RedirectedStandardOutput redirect(-1);
  try {
    WriteStandardOutput("a=1\n");
    FAIL() << "no error raised";
  } catch (const std::system_error& error) {
    EXPECT_STREQ(error.what(), "Cannot write to standard output: Bad file descriptor");
  }
}

TEST(WriteStandardOutputTest, WritesEveryByteUnchanged) {
  // The explicit length 6 keeps the zero byte, where a plain literal would end.
  const std::string text = std::string("a=\r\n\0\xff", 6) + std::string(1 << 20, 'x');
  EXPECT_TRUE(CaptureStandardOutput([&] { WriteStandardOutput(text); }) == text);
}

// An input longer than the limit stops being read there.
TEST(ReadStandardInputTest, StopsPastTheLimit) {
  int pipe_[2];
  ASSERT_EQ(pipe(pipe_), 0);
  const int saved = dup(STDIN_FILENO);
  dup2(pipe_[0], STDIN_FILENO);
  close(pipe_[0]);
  const std::string page(5000, 'x');  // within what a pipe holds
  ASSERT_EQ(write(pipe_[1], page.data(), page.size()), static_cast<ssize_t>(page.size()));
  // Without a writer left, the reader meets end of input instead of blocking.
  close(pipe_[1]);
  std::string bytes;
  EXPECT_EQ(ReadStandardInput(bytes, std::nullopt, 1000), InputEnd::TooLarge);
  EXPECT_TRUE(bytes.empty());
  dup2(saved, STDIN_FILENO);
  close(saved);
}

// Lines on standard error are valid UTF-8: other bytes as %XX.
TEST(DiagnosticsTest, InvalidBytesAreEscaped) {
  // A complete two-byte sequence stays, while a lead byte without its continuation and a sequence
  // cut off by the end are escaped byte by byte.
  EXPECT_EQ(WithInvalidBytesEscaped("caf\xc3\xa9 \xff/\xc3(x\xe2\x82"), "caf\xc3\xa9 %FF/%C3(x%E2%82");
  EXPECT_EQ(WithInvalidBytesEscaped(std::string("a\0b", 3)), "a%00b");
  EXPECT_EQ(WithInvalidBytesEscaped("plain"), "plain");
}

// A line is one line, and the terminal reading it is not driven by a
// caller's text; a runaway message is cut at a character's boundary.
TEST(DiagnosticsTest, LineHoldsNoControlsAndIsCut) {
  EXPECT_EQ(DiagnosticLine("a\x1b[31mb\nc\rd\te\x7f \xc2\x9b \xc2\xa0"),
            "formsnare: a%1B[31mb%0Ac%0Dd\te%7F %C2%9B \xc2\xa0\n");
  const std::string longest = "formsnare: " + std::string(1000, 'x') + "\n";
  EXPECT_EQ(DiagnosticLine(std::string(1000, 'x')), longest);
  EXPECT_EQ(DiagnosticLine(std::string(999, 'x') + "\xc3\xa9" + std::string(5000, 'y')),
            "formsnare: " + std::string(999, 'x') + "\xe2\x80\xa6\n");
}

// A FIFO without a writer waits in the reading, where the deadline reaches
// it; a folder is no document.
TEST(ReadNamedFileTest, FifoWithoutWriterEndsAtTheDeadline) {
  const std::string fifo = testing::TempDir() + "formsnare-fifo-" + std::to_string(getpid());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string bytes;
  EXPECT_EQ(ReadNamedFile(fifo, bytes, std::chrono::steady_clock::now() + std::chrono::milliseconds(50), 1000),
            InputEnd::TimedOut);
  unlink(fifo.c_str());
  EXPECT_THROW(ReadNamedFile("/", bytes, std::nullopt, 1000), std::system_error);
  EXPECT_EQ(ReadNamedFile("/dev/zero", bytes, std::nullopt, 1000), InputEnd::TooLarge);
}

}  // namespace

}  // namespace formsnare
