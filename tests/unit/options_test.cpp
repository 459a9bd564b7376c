// The command line: options taken out wherever they stand, positional
// parameters counted as before, and the errors that stop a run.
#include <gtest/gtest.h>

#include "cli/options.h"
#include "common/results_text.h"

namespace formsnare {

namespace {

TEST(OptionsTest, OptionsAreTakenOutBeforeCounting) {
  Options read =
      ReadOptions({"--json", "http://h/", "300", "--title=My form", "-", "-", "-", "3", "--timeout=2.5", "1"});
  EXPECT_EQ(read.positionalCount, 7);
  EXPECT_EQ(read.url, "http://h/");
  EXPECT_EQ(read.width, 300);
  EXPECT_EQ(read.height, std::nullopt);
  EXPECT_EQ(read.format, Format::Xml);
  EXPECT_EQ(read.methods, Methods::QueryThenBody);
  EXPECT_TRUE(read.json);
  EXPECT_EQ(read.title, "My form");
  EXPECT_EQ(read.timeoutMilliseconds, 2500);
}

TEST(OptionsTest, WhatLooksLikeNoOptionStaysPositional) {
  Options read = ReadOptions({"-", "-20", "-h", "--5", "http://h/--json"});
  EXPECT_EQ(read.positionalCount, 5);
  EXPECT_EQ(read.url, "-");
  EXPECT_FALSE(read.help);
  EXPECT_FALSE(read.json);
}

TEST(OptionsTest, DoubleDashEndsTheOptions) {
  Options read = ReadOptions({"--json", "--", "--title=x", "-", "--", "--help"});
  EXPECT_TRUE(read.json);
  EXPECT_EQ(read.title, std::nullopt);
  EXPECT_FALSE(read.help);
  EXPECT_EQ(read.positionalCount, 4);
  EXPECT_EQ(read.url, "--title=x");
  EXPECT_EQ(ReadOptions({"--", "--json"}).url, "--json");
  EXPECT_EQ(ReadOptions({"--"}).positionalCount, 0);
}

TEST(OptionsTest, HelpAndVersion) {
  EXPECT_TRUE(ReadOptions({"-h"}).help);
  EXPECT_TRUE(ReadOptions({"--help"}).help);
  EXPECT_TRUE(ReadOptions({"http://h/", "--help"}).help);
  EXPECT_TRUE(ReadOptions({"--version"}).version);
  EXPECT_EQ(ReadOptions({"--title="}).title, "");
}

TEST(OptionsTest, MethodsModeAboveThreeReadsTheQueryAlone) {
  for (const char* mode : {"3", "4", "9", "2147483647"})
    EXPECT_EQ(ReadOptions(DefaultGeometry("u", {"2", mode})).methods, Methods::QueryOnly) << mode;
  for (const char* mode : {"-2", "abc", ""})
    EXPECT_EQ(ReadOptions(DefaultGeometry("u", {"2", mode})).methods, Methods::BodyThenQuery) << mode;
  EXPECT_EQ(ReadOptions(DefaultGeometry("u", {"2", "2"})).methods, Methods::BodyOnly);
}

struct BadCase {
  std::vector<std::string> words;
  std::string message;
};

class BadCommandLineTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLineTest, IsAUsageErrorWithOneLine) {
  try {
    ReadOptions(GetParam().words);
    FAIL() << "no error";
  } catch (const UsageError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLineTest,
    testing::Values(BadCase{{"--json", "u", "--json"}, "--json is given twice"},
                    BadCase{{"--timeout=1", "--timeout=2"}, "--timeout is given twice"},
                    BadCase{{"--timeout=0"}, "--timeout needs a number of seconds greater than 0, not '0'"},
                    BadCase{{"--timeout=-1"}, "--timeout needs a number of seconds greater than 0, not '-1'"},
                    BadCase{{"--timeout=1e3"}, "--timeout needs a number of seconds greater than 0, not '1e3'"},
                    BadCase{{"--timeout"}, "--timeout needs a number of seconds greater than 0, not ''"},
                    BadCase{{"--timeout=99999999"},
                            "--timeout needs a number of seconds greater than 0, not '99999999'"},
                    BadCase{{"--title"}, "--title needs a text: --title=TEXT"},
                    BadCase{{"--prefix"}, "--prefix needs a text: --prefix=TEXT"},
                    BadCase{{"--prefix=a", "--prefix=b"}, "--prefix is given twice"},
                    BadCase{{"--json=yes"}, "--json takes no value"},
                    BadCase{{"--shell=posix", "u"}, "--shell takes no value"},
                    BadCase{{"--shell", "u", "--json"}, "--json and --shell each choose the result: give one"},
                    BadCase{{"--colour"}, "unknown option --colour (see formsnare --help)"}));

}  // namespace

}  // namespace formsnare
