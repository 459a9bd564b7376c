/*
 * Checks that WriteResult throws EInOutError when standard output is full or closed, and passes
 * bytes through untouched otherwise.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "runtime/sysutils.h"
#include "support/results.h"
#include "unit/stdout_redirect.h"

namespace {

TEST(WriteResultTest, FullDeviceIsReported) {
  int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  {
    RedirectedStandardOutput redirect(full);
    EXPECT_THROW(WriteResult("a=1\n"), EInOutError);
  }
  close(full);
}

TEST(WriteResultTest, ClosedStandardOutputIsReported) {
  RedirectedStandardOutput redirect(-1);
  EXPECT_THROW(WriteResult("a=1\n"), EInOutError);
}

TEST(WriteResultTest, WritesEveryByteUnchanged) {
  // The explicit length 6 keeps the NUL and the 0xFF byte after it in the text.
  const std::string text = std::string("a=\r\n\0\xff", 6) + std::string(1 << 20, 'x');
  EXPECT_TRUE(CaptureStandardOutput([&] { WriteResult(text); }) == text);
}

}  // namespace
