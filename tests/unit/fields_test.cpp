/*
 * Checks how AddField numbers a name that comes more than once. The first value is stored under
 * the plain name; a repeat adds a count under the name plus 0 and numbered entries beside it.
 * AddField and StoreContents work on state that outlasts a call, so a case begins with FreshRun.
 */
#include <gtest/gtest.h>

#include "runtime/sysutils.h"
#include "support/fields.h"
#include "unit/run_state.h"

namespace {

struct AddFieldCase {
  Pairs calls;
  Pairs store;  // in walk order
};

class AddFieldTest : public testing::TestWithParam<AddFieldCase> {};

TEST_P(AddFieldTest, NumbersRepeatedNames) {
  FreshRun();
  for (const auto& [name, value] : GetParam().calls) AddField(name, value);
  EXPECT_EQ(StoreContents(), GetParam().store);
}

// An existing count entry is carried on: with a0 at 5, the repeated a raises it to 6 and puts y
// under a6, while 007 is read as 7 and becomes 8. At 2147483647 the count wraps to -2147483648. A
// numbered name the caller already used is overwritten in its old place, as a1 shows when w
// becomes x.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddFieldTest,
    testing::Values(
        AddFieldCase{{{"a", "x"}}, {{"a", "x"}}},
        AddFieldCase{{{"a", "x"}, {"a", "y"}}, {{"a", "x"}, {"a0", "2"}, {"a1", "x"}, {"a2", "y"}}},
        AddFieldCase{{{"a", "x"}, {"a", "y"}, {"a", "z"}},
                     {{"a", "x"}, {"a0", "3"}, {"a1", "x"}, {"a2", "y"}, {"a3", "z"}}},
        AddFieldCase{{{"a", ""}, {"a", ""}}, {{"a", ""}, {"a0", "2"}, {"a1", ""}, {"a2", ""}}},
        AddFieldCase{{{"A", "x"}, {"a", "y"}}, {{"A", "x"}, {"a", "y"}}},
        AddFieldCase{{{"a", "x"}, {"a1", "w"}, {"a", "z"}},
                     {{"a", "x"}, {"a1", "x"}, {"a0", "2"}, {"a2", "z"}}},
        AddFieldCase{{{"a0", "5"}, {"a", "x"}, {"a", "y"}}, {{"a0", "6"}, {"a", "x"}, {"a6", "y"}}},
        AddFieldCase{{{"a0", "007"}, {"a", "x"}, {"a", "y"}}, {{"a0", "8"}, {"a", "x"}, {"a8", "y"}}},
        AddFieldCase{{{"a", "x"}, {"a", "y"}, {"a0", "z"}},
                     {{"a", "x"}, {"a0", "2"}, {"a1", "x"}, {"a2", "y"}, {"a00", "2"}, {"a01", "2"},
                      {"a02", "z"}}},
        AddFieldCase{{{"a0", "2147483647"}, {"a", "x"}, {"a", "y"}},
                     {{"a0", "-2147483648"}, {"a", "x"}, {"a-2147483648", "y"}}},
        AddFieldCase{{{"_PROGRAM_", "v"}, {"_PROGRAM_", "Formsnare"}},
                     {{"_PROGRAM_", "v"}, {"_PROGRAM_0", "2"}, {"_PROGRAM_1", "v"},
                      {"_PROGRAM_2", "Formsnare"}}}));

TEST(AddFieldErrorTest, CountEntryThatIsNoNumberStopsBeforeWriting) {
  for (const char* count : {"q", ""}) {
    FreshRun();
    AddField("a0", count);
    AddField("a", "x");
    try {
      AddField("a", "y");
      FAIL() << "no error for count [" << count << "]";
    } catch (const EConvertError& error) {
      EXPECT_EQ(std::string(error.what()), "'" + std::string(count) + "' is not a valid integer value");
    }
    // The count must be parsed before anything is written, so the failed call leaves both earlier
    // entries as they were.
    EXPECT_EQ(StoreContents(), (Pairs{{"a0", count}, {"a", "x"}}));
  }
}

TEST(AddFieldErrorTest, EmptyNameIsRejectedAndStoresNothing) {
  FreshRun();
  EXPECT_THROW(AddField("", "v"), EHashInvalidKeyError);
  EXPECT_TRUE(StoreContents().empty());
}

}  // namespace
