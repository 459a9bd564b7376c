#include <gtest/gtest.h>

#include <stdexcept>

#include "output/numbered_fields.h"
#include "unit/store_contents.h"

namespace formsnare {

namespace {

// Each pair added in turn, as the program adds the entries of a result.
Pairs Added(const Pairs& calls) {
  NumberedFields fields;
  for (const auto& [name, value] : calls) fields.Add(name, value);
  return StoreContents(fields.Store());
}

struct AddFieldCase {
  Pairs calls;
  Pairs store;  // in walk order
};

class AddFieldTest : public testing::TestWithParam<AddFieldCase> {};

TEST_P(AddFieldTest, NumbersRepeatedNames) { EXPECT_EQ(Added(GetParam().calls), GetParam().store); }

INSTANTIATE_TEST_SUITE_P(
    Cases, AddFieldTest,
    testing::Values(
        AddFieldCase{{{"a", "x"}}, {{"a", "x"}}},
        AddFieldCase{{{"a", "x"}, {"a", "y"}}, {{"a", "x"}, {"a0", "2"}, {"a1", "x"}, {"a2", "y"}}},
        AddFieldCase{{{"a", "x"}, {"a", "y"}, {"a", "z"}},
                     {{"a", "x"}, {"a0", "3"}, {"a1", "x"}, {"a2", "y"}, {"a3", "z"}}},
        AddFieldCase{{{"a", ""}, {"a", ""}}, {{"a", ""}, {"a0", "2"}, {"a1", ""}, {"a2", ""}}},
        AddFieldCase{{{"A", "x"}, {"a", "y"}}, {{"A", "x"}, {"a", "y"}}},
        // A field of the page's own named like a numbered or count entry of
        // a repeated name: the repeated name is numbered under "a_".
        AddFieldCase{{{"a", "x"}, {"a1", "w"}, {"a", "z"}},
                     {{"a", "x"}, {"a1", "w"}, {"a_0", "2"}, {"a_1", "x"}, {"a_2", "z"}}},
        AddFieldCase{{{"a0", "5"}, {"a", "x"}, {"a", "y"}},
                     {{"a0", "5"}, {"a", "x"}, {"a_0", "2"}, {"a_1", "x"}, {"a_2", "y"}}},
        AddFieldCase{{{"a0", "home"}, {"a", "x"}, {"a", "y"}, {"a", "z"}},
                     {{"a0", "home"}, {"a", "x"}, {"a_0", "3"}, {"a_1", "x"}, {"a_2", "y"}, {"a_3", "z"}}},
        // ... and "a__" when "a_" is taken too: by a name numbered from it,
        AddFieldCase{{{"a0", "q"}, {"a_", "v"}, {"a_1", "w"}, {"a", "x"}, {"a", "y"}},
                     {{"a0", "q"}, {"a_", "v"}, {"a_1", "w"}, {"a", "x"}, {"a__0", "2"}, {"a__1", "x"}, {"a__2", "y"}}},
        // or by a field of that very name, whose own count "a_0" would seem to be,
        AddFieldCase{{{"a0", "q"}, {"a_", "v"}, {"a", "x"}, {"a", "y"}},
                     {{"a0", "q"}, {"a_", "v"}, {"a", "x"}, {"a__0", "2"}, {"a__1", "x"}, {"a__2", "y"}}},
        // or by the numbering of another repeated name.
        AddFieldCase{{{"a0", "q"}, {"a_", "v"}, {"a_", "w"}, {"a", "x"}, {"a", "y"}},
                     {{"a0", "q"},
                      {"a_", "v"},
                      {"a_0", "2"},
                      {"a_1", "v"},
                      {"a_2", "w"},
                      {"a", "x"},
                      {"a__0", "2"},
                      {"a__1", "x"},
                      {"a__2", "y"}}},
        AddFieldCase{{{"_PROGRAM_", "v"}, {"_PROGRAM_0", "w"}, {"_PROGRAM_", "Formsnare"}},
                     {{"_PROGRAM_", "v"},
                      {"_PROGRAM_0", "w"},
                      {"_PROGRAM__0", "2"},
                      {"_PROGRAM__1", "v"},
                      {"_PROGRAM__2", "Formsnare"}}},
        AddFieldCase{{{"a", "x"}, {"a", "y"}, {"a0", "z"}},
                     {{"a", "x"}, {"a0", "2"}, {"a1", "x"}, {"a2", "y"}, {"a00", "2"}, {"a01", "2"}, {"a02", "z"}}},
        AddFieldCase{{{"_PROGRAM_", "v"}, {"_PROGRAM_", "Formsnare"}},
                     {{"_PROGRAM_", "v"}, {"_PROGRAM_0", "2"}, {"_PROGRAM_1", "v"}, {"_PROGRAM_2", "Formsnare"}}}));

TEST(AddFieldErrorTest, EmptyNameIsRejectedAndStoresNothing) {
  NumberedFields fields;
  EXPECT_THROW(fields.Add("", "v"), std::invalid_argument);
  EXPECT_TRUE(StoreContents(fields.Store()).empty());
}

// A field that a numbering's base with "_" would be, arriving later in the
// submission, is kept clear of too: its name is reserved beforehand.
TEST(AddFieldTest, ReservedNameEndingInUnderscoreIsKeptClearOf) {
  NumberedFields fields;
  for (const char* name : {"b", "b1", "b", "b_", "b_"}) fields.Reserve(name);
  fields.Add("b", "1");
  fields.Add("b1", "x");
  fields.Add("b", "2");
  fields.Add("b_", "3");
  fields.Add("b_", "4");
  EXPECT_EQ(StoreContents(fields.Store()), (Pairs{{"b", "1"},
                                                  {"b1", "x"},
                                                  {"b__0", "2"},
                                                  {"b__1", "1"},
                                                  {"b__2", "2"},
                                                  {"b_", "3"},
                                                  {"b_0", "2"},
                                                  {"b_1", "3"},
                                                  {"b_2", "4"}}));
}

// A name reserved before it arrives already keeps an earlier repeated name's
// numbering clear of it.
TEST(AddFieldTest, ReservedNamesAreKeptClearOf) {
  NumberedFields fields;
  fields.Reserve("a1");
  fields.Add("a", "x");
  fields.Add("a", "y");
  fields.Add("a1", "w");
  EXPECT_EQ(StoreContents(fields.Store()), (Pairs{{"a", "x"}, {"a_0", "2"}, {"a_1", "x"}, {"a_2", "y"}, {"a1", "w"}}));
}

}  // namespace

}  // namespace formsnare
