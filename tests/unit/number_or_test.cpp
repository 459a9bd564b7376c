/*
 * Checks how whole numbers are read from command-line text and how the format is chosen from them.
 * ReadInteger gives a signed 32-bit value or nothing, while NumberOr gives its default both for
 * text that is no number and for negative values. ReadOptions turns an unusable format number into
 * 2.
 */
#include <gtest/gtest.h>

#include "cli/number_or.h"
#include "cli/options.h"
#include "common/results_text.h"

namespace formsnare {

namespace {

struct NumberCase {
  const char* text;
  int32_t expected;  // with the default 99
};

class NumberOrTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberOrTest, ReadsNonNegativeIntegersElseDefault) {
  EXPECT_EQ(NumberOr(GetParam().text, 99), GetParam().expected) << "text: [" << GetParam().text << "]";
}

// The prefixes $, x and 0x, in either case, start a hexadecimal number: "X1f" is 31. The size is
// judged by value and not by length, so "$000000001" is 1 while "$100000000" is too large.
// "$80000000" fits in 32 bits but reads as negative, hence the default. Blanks are skipped only in
// front, and a tab is not one of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberOrTest,
    testing::Values(NumberCase{"0", 0}, NumberCase{"7", 7}, NumberCase{"007", 7}, NumberCase{"+3", 3},
                    NumberCase{" 3", 3}, NumberCase{"   12", 12}, NumberCase{"-0", 0},
                    NumberCase{"2147483647", 2147483647}, NumberCase{"$7fffffff", 2147483647}, NumberCase{"$3", 3},
                    NumberCase{"x3", 3}, NumberCase{"X1f", 31}, NumberCase{"0x10", 16}, NumberCase{"0X3", 3},
                    NumberCase{"$000000001", 1},
                    // failures and negatives give the default
                    NumberCase{"", 99}, NumberCase{"   ", 99}, NumberCase{"-", 99}, NumberCase{"+", 99},
                    NumberCase{"$", 99}, NumberCase{"0x", 99}, NumberCase{"-$5", 99}, NumberCase{"1e3", 99},
                    NumberCase{"2.0", 99}, NumberCase{"3 ", 99}, NumberCase{"\t3", 99}, NumberCase{"two", 99},
                    NumberCase{"-1", 99}, NumberCase{"-10", 99}, NumberCase{"2147483648", 99},
                    NumberCase{"$80000000", 99}, NumberCase{"$FFFFFFFF", 99}, NumberCase{"$100000000", 99},
                    NumberCase{"99999999999999999999", 99}, NumberCase{"0x-1", 99}, NumberCase{"+-1", 99}));

TEST(ReadIntegerTest, ReadsTheFullSignedRange) {
  EXPECT_EQ(ReadInteger("-2147483648"), INT32_MIN);
  // Hexadecimal digits fill the 32 bits directly, so the top bit makes the number negative; a
  // decimal number outside the signed range is refused instead.
  EXPECT_EQ(ReadInteger("$FFFFFFFF"), -1);
  EXPECT_EQ(ReadInteger("$80000000"), INT32_MIN);
}

TEST(ReadIntegerTest, WhatIsNoIntegerReadsAsNone) {
  // One sign may stand at the very front, directly before the digits or the prefix, so "0x+1" and
  // "$-1" fail.
  for (const char* text : {"q", "", "-2147483649", "- 1", "+-1", "0x+1", "$-1", "1_000"})
    EXPECT_EQ(ReadInteger(text), std::nullopt) << text;
}

struct ModeCase {
  std::vector<std::string> parameters;
  int expected;
};

class AssignmentModeTest : public testing::TestWithParam<ModeCase> {};

TEST_P(AssignmentModeTest, ParameterSixSelectsTheFormat) {
  EXPECT_EQ(static_cast<int>(ReadOptions(GetParam().parameters).format), GetParam().expected);
}

std::vector<std::string> WithMode(const std::string& mode) { return DefaultGeometry("u", {mode}); }

// The first two lists have no sixth parameter. "0" and "5" are readable numbers but outside 1 to
// 4, and "two" is not readable; all of these end at 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssignmentModeTest,
    testing::Values(ModeCase{{}, 2}, ModeCase{{"u", "1", "2", "3", "4"}, 2}, ModeCase{WithMode("1"), 1},
                    ModeCase{WithMode("2"), 2}, ModeCase{WithMode("3"), 3}, ModeCase{WithMode("4"), 4},
                    ModeCase{WithMode("0"), 2}, ModeCase{WithMode("5"), 2}, ModeCase{WithMode("-1"), 2},
                    ModeCase{WithMode("two"), 2}, ModeCase{WithMode("2.0"), 2}, ModeCase{WithMode("3 "), 2},
                    ModeCase{WithMode(" 3"), 3}, ModeCase{WithMode("+3"), 3}, ModeCase{WithMode("03"), 3},
                    ModeCase{WithMode("$3"), 3}, ModeCase{WithMode("x3"), 3}, ModeCase{WithMode("0X3"), 3},
                    ModeCase{WithMode(""), 2}));

}  // namespace

}  // namespace formsnare
