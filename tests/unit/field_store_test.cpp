/*
 * Pins down FieldStore as a map of byte strings that remembers the order in which names arrived.
 * Tests fill a store with Set and read it back through Value, through iteration or through
 * StoreContents, which lists the pairs in that same order. By default names are told apart byte
 * for byte; a store constructed with true ignores ASCII case when it looks them up.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "output/field_store.h"
#include "unit/store_contents.h"

namespace formsnare {

namespace {

TEST(FieldStoreTest, SetGetAndReplace) {
  FieldStore store;
  EXPECT_FALSE(store.Contains("a"));
  store.Set("a", "1");
  store.Set("A", "2");
  store.Set("a", "3");
  EXPECT_TRUE(store.Contains("a"));
  EXPECT_EQ(store.Value("a"), "3");
  EXPECT_EQ(store.Value("A"), "2");
  EXPECT_EQ(store.Size(), 2u);
}

TEST(FieldStoreTest, KeysAndValuesAreByteStrings) {
  FieldStore store;
  // Both names hold a NUL and differ only after it, so a store that stopped at the NUL would merge
  // them and would also find plain "a".
  const std::string key("a\0b", 3), other("a\0c", 3), value("x\0\xff", 3);
  store.Set(key, value);
  store.Set(other, "");
  EXPECT_EQ(store.Value(key), value);
  EXPECT_EQ(store.Value(other), "");
  EXPECT_FALSE(store.Contains("a"));
}

TEST(FieldStoreTest, ErrorsCarryTheirMessages) {
  FieldStore store;
  try {
    store.Value("missing");
    FAIL();
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "Field \"missing\" not found");
  }
  // The unary plus turns each lambda into a plain function pointer; three closures have three
  // unrelated types, which the braced list could not hold.
  for (auto operation : {+[](FieldStore& s) { s.Contains(""); }, +[](FieldStore& s) { s.Value(""); },
                         +[](FieldStore& s) { s.Set("", "v"); }}) {
    try {
      operation(store);
      FAIL();
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), "A field name cannot be empty");
    }
  }
  EXPECT_EQ(store.Size(), 0u);
}

TEST(FieldStoreTest, IterationVisitsEveryNameOnceInOrderOfArrival) {
  FieldStore store;
  for (const char* key : {"z", "a", "m", "b"}) store.Set(key, key);
  store.Set("a", "changed");  // a new value keeps the name's place
  std::string order;
  for (const auto& [name, value] : store) {
    store.Set(name, "again");  // replacing values does not disturb the iteration
    order += name;
  }
  EXPECT_EQ(order, "zamb");
  EXPECT_EQ(StoreContents(store), (Pairs{{"z", "again"}, {"a", "again"}, {"m", "again"}, {"b", "again"}}));
}

// As a caller's language may: names that differ only in the case of ASCII
// letters are one name, spelled as it first came, whatever value it gets.
TEST(FieldStoreTest, IgnoringCase) {
  FieldStore store(true);
  store.Set("Region", "N");
  EXPECT_TRUE(store.Contains("REGION"));
  EXPECT_FALSE(store.Contains("Regio"));
  store.Set("region", "a longer value");
  store.Set("r\xc9gion", "not a letter of ASCII");  // bytes above 127 keep their case
  EXPECT_EQ(store.StoredName("rEgIoN"), "Region");
  EXPECT_EQ(store.Value("REGION"), "a longer value");
  EXPECT_EQ(StoreContents(store), (Pairs{{"Region", "a longer value"}, {"r\xc9gion", "not a letter of ASCII"}}));
  // C9 and E9 are the two cases of one letter in Latin-1, yet the lookup must miss.
  EXPECT_FALSE(store.Contains("R\xe9GION"));
  for (int i = 0; i < 100; ++i) store.Set("Key" + std::to_string(i), "v");  // the index grows
  EXPECT_EQ(store.Value("KEY99"), "v");
  EXPECT_EQ(store.StoredName("key0"), "Key0");
}

TEST(FieldStoreTest, IterationOfAnEmptyStore) {
  FieldStore store;
  EXPECT_TRUE(store.begin() == store.end());
}

TEST(FieldStoreTest, MovedStoreKeepsItsEntries) {
  FieldStore store;
  // Values run from 0 to 49 characters: k0 gets an empty one, and k999 gets 999 % 50 = 49.
  for (int i = 0; i < 1000; ++i) store.Set("k" + std::to_string(i), std::string(i % 50, 'v'));
  FieldStore moved = std::move(store);
  EXPECT_EQ(moved.Size(), 1000u);
  EXPECT_EQ(moved.Value("k999"), std::string(49, 'v'));
  EXPECT_EQ(StoreContents(moved).front(), (std::pair<std::string, std::string>{"k0", ""}));
}

}  // namespace

}  // namespace formsnare
