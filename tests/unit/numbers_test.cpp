/*
 * Checks number reading that reports failure by an exception, and the format chosen from it for a
 * run. StrToInt raises EConvertError, while NumberOr answers unreadable and negative text with the
 * default it is given. The format tests first pass a parameter list to FreshRun and then read the
 * globals AssignmentMode and Association, so FreshRun must come first in each case.
 */
#include <gtest/gtest.h>

#include "runtime/sysutils.h"
#include "support/numbers.h"
#include "unit/run_state.h"

namespace {

struct NumberCase {
  const char* text;
  int32_t expected;  // with the default 99
};

class NumberOrTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberOrTest, ReadsNonNegativeIntegersElseDefault) {
  EXPECT_EQ(NumberOr(GetParam().text, 99), GetParam().expected) << "text: [" << GetParam().text << "]";
}

// Leading zeros do not mean octal: "007" is 7. The whole text must be a number, so "1e3", "2.0"
// and "3 " give the default rather than their first digits. "-0" passes because its value is not
// negative, and "2147483648" is one more than the largest value allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberOrTest,
    testing::Values(NumberCase{"0", 0}, NumberCase{"7", 7}, NumberCase{"007", 7},
                    NumberCase{"+3", 3}, NumberCase{" 3", 3}, NumberCase{"   12", 12},
                    NumberCase{"-0", 0}, NumberCase{"2147483647", 2147483647},
                    NumberCase{"$7fffffff", 2147483647}, NumberCase{"$3", 3}, NumberCase{"x3", 3},
                    NumberCase{"X1f", 31}, NumberCase{"0x10", 16}, NumberCase{"0X3", 3},
                    NumberCase{"$000000001", 1},
                    // failures and negatives give the default
                    NumberCase{"", 99}, NumberCase{"   ", 99}, NumberCase{"-", 99},
                    NumberCase{"+", 99}, NumberCase{"$", 99}, NumberCase{"0x", 99},
                    NumberCase{"-$5", 99}, NumberCase{"1e3", 99}, NumberCase{"2.0", 99},
                    NumberCase{"3 ", 99}, NumberCase{"\t3", 99}, NumberCase{"two", 99},
                    NumberCase{"-1", 99}, NumberCase{"-10", 99}, NumberCase{"2147483648", 99},
                    NumberCase{"$80000000", 99}, NumberCase{"$FFFFFFFF", 99},
                    NumberCase{"$100000000", 99}, NumberCase{"99999999999999999999", 99},
                    NumberCase{"0x-1", 99}, NumberCase{"+-1", 99}));

TEST(StrToIntTest, ReadsTheFullSignedRange) {
  EXPECT_EQ(StrToInt("-2147483648"), INT32_MIN);
  // All 32 bits set is -1 in a signed number. NumberOr therefore gives its default for the same
  // text in the cases above.
  EXPECT_EQ(StrToInt("$FFFFFFFF"), -1);
  EXPECT_EQ(StrToInt("$80000000"), INT32_MIN);
}

TEST(StrToIntTest, FailureNamesTheText) {
  try {
    StrToInt("q");
    // Reached only if StrToInt returns; without this line a missing error would let the test pass.
    FAIL() << "no error raised";
  } catch (const EConvertError& error) {
    EXPECT_STREQ(error.what(), "'q' is not a valid integer value");
  }
  EXPECT_THROW(StrToInt(""), EConvertError);
  // One below the smallest 32-bit value raises the error instead of wrapping round.
  EXPECT_THROW(StrToInt("-2147483649"), EConvertError);
}

struct ModeCase {
  std::vector<std::string> parameters;
  int expected;
};

class AssignmentModeTest : public testing::TestWithParam<ModeCase> {};

TEST_P(AssignmentModeTest, ParameterSixSelectsTheFormat) {
  FreshRun(GetParam().parameters);
  EXPECT_EQ(AssignmentMode, GetParam().expected);
  // The current association must be the table entry with the mode's number. Checking it beside the
  // mode catches a run that sets one without the other.
  EXPECT_EQ(Association.NamePrefix, Associations[GetParam().expected].NamePrefix);
}

std::vector<std::string> WithMode(const std::string& mode) { return DefaultGeometry("u", {mode}); }

// A missing, unreadable or out-of-range mode ends at 2, so the table is indexed here only with 1
// to 4. Whatever NumberOr reads as 3, such as "$3" or "03", selects 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssignmentModeTest,
    testing::Values(ModeCase{{}, 2}, ModeCase{{"u", "1", "2", "3", "4"}, 2},
                    ModeCase{WithMode("1"), 1}, ModeCase{WithMode("2"), 2},
                    ModeCase{WithMode("3"), 3}, ModeCase{WithMode("4"), 4},
                    ModeCase{WithMode("0"), 2}, ModeCase{WithMode("5"), 2},
                    ModeCase{WithMode("-1"), 2}, ModeCase{WithMode("two"), 2},
                    ModeCase{WithMode("2.0"), 2}, ModeCase{WithMode("3 "), 2},
                    ModeCase{WithMode(" 3"), 3}, ModeCase{WithMode("+3"), 3},
                    ModeCase{WithMode("03"), 3}, ModeCase{WithMode("$3"), 3},
                    ModeCase{WithMode("x3"), 3}, ModeCase{WithMode("0X3"), 3},
                    ModeCase{WithMode(""), 2}));

}  // namespace
