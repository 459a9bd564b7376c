// The character encoding a page on standard input declares for itself.
#include <gtest/gtest.h>

#include "capture/start_page.h"

namespace {

struct EncodingCase {
  std::string html, encoding;
};

class DeclaredEncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(DeclaredEncodingTest, FindsWhatThePageDeclares) {
  EXPECT_EQ(DeclaredEncoding(GetParam().html), GetParam().encoding);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeclaredEncodingTest,
    testing::Values(EncodingCase{"<p>none", "UTF-8"},
                    EncodingCase{"<!doctype html><META CharSet=\"Windows-1252\"><p>", "windows-1252"},
                    EncodingCase{"<meta charset=shift_jis>", "shift_jis"},
                    EncodingCase{"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\">",
                                 "iso-8859-2"},
                    EncodingCase{"\xEF\xBB\xBF<meta charset=\"windows-1252\">", "UTF-8"},
                    EncodingCase{"<meta name=\"x\"><meta charset='koi8-r'>", "koi8-r"},
                    EncodingCase{std::string(1100, ' ') + "<meta charset=\"windows-1252\">", "UTF-8"}));

}  // namespace
