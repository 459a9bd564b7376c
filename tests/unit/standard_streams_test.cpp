#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

#include "system/standard_streams.h"
#include "unit/stdout_redirect.h"

namespace {

TEST(WriteStandardOutputTest, FullDeviceIsReported) {
  int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  {
    RedirectedStandardOutput redirect(full);
    EXPECT_THROW(WriteStandardOutput("a=1\n"), std::system_error);
  }
  close(full);
}

TEST(WriteStandardOutputTest, ClosedStandardOutputIsReported) {
  RedirectedStandardOutput redirect(-1);
  try {
    WriteStandardOutput("a=1\n");
    FAIL() << "no error raised";
  } catch (const std::system_error& error) {
    EXPECT_STREQ(error.what(), "Cannot write to standard output: Bad file descriptor");
  }
}

TEST(WriteStandardOutputTest, WritesEveryByteUnchanged) {
  const std::string text = std::string("a=\r\n\0\xff", 6) + std::string(1 << 20, 'x');
  EXPECT_TRUE(CaptureStandardOutput([&] { WriteStandardOutput(text); }) == text);
}

}  // namespace
