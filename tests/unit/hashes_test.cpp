/*
 * Pins down a string-to-string store and the walk over its keys. SetValue adds or replaces,
 * GetValue and HasKey look up, and Restart, Next and CurrentKey step through the keys in the order
 * they first arrived. The walk depends on the store's state: adding a key after Restart makes it
 * invalid until the next Restart, while replacing a value does not.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/hashes.h"

namespace {

TEST(StringHashTest, SetGetAndReplace) {
  TStringHash hash;
  EXPECT_FALSE(hash.HasKey("a"));
  hash.SetValue("a", "1");
  // Keys differ by case, so these three calls leave two entries.
  hash.SetValue("A", "2");
  hash.SetValue("a", "3");
  EXPECT_TRUE(hash.HasKey("a"));
  EXPECT_EQ(hash.GetValue("a"), "3");
  EXPECT_EQ(hash.GetValue("A"), "2");
  EXPECT_EQ(hash.Count(), 2u);
}

TEST(StringHashTest, KeysAndValuesAreByteStrings) {
  TStringHash hash;
  // The explicit lengths keep the zero bytes. Built from the pointer alone, both keys would end at
  // "a" and be the same.
  const std::string key("a\0b", 3), other("a\0c", 3), value("x\0\xff", 3);
  hash.SetValue(key, value);
  hash.SetValue(other, "");
  EXPECT_EQ(hash.GetValue(key), value);
  EXPECT_EQ(hash.GetValue(other), "");
  EXPECT_FALSE(hash.HasKey("a"));
}

TEST(StringHashTest, ErrorsCarryTheirMessages) {
  TStringHash hash;
  try {
    hash.GetValue("missing");
    FAIL();
  } catch (const EHashFindError& error) {
    EXPECT_STREQ(error.what(), "Key \"missing\" not found");
  }
  // The unary plus turns each lambda into a plain function pointer, which gives the braced list a
  // single element type to loop over.
  for (auto operation : {+[](TStringHash& h) { h.HasKey(""); },
                         +[](TStringHash& h) { h.GetValue(""); },
                         +[](TStringHash& h) { h.SetValue("", "v"); }}) {
    try {
      operation(hash);
      FAIL();
    } catch (const EHashInvalidKeyError& error) {
      EXPECT_STREQ(error.what(), "Key cannot be an empty string");
    }
  }
  // The refused SetValue and the failed lookups must leave no entry behind.
  EXPECT_EQ(hash.Count(), 0u);
}

TEST(StringHashTest, ErrorsDeriveFromTheBaseClasses) {
  TStringHash hash;
  EXPECT_THROW(hash.GetValue("x"), EHashError);
  EXPECT_THROW(hash.GetValue("x"), Exception);
}

TEST(StringHashTest, WalkVisitsEveryKeyOnceInOrderOfArrival) {
  TStringHash hash;
  for (const char* key : {"z", "a", "m", "b"}) hash.SetValue(key, key);
  hash.SetValue("a", "changed");  // a new value keeps the key's place
  hash.Restart();
  std::string order;
  while (hash.Next()) {
    hash.SetValue(hash.CurrentKey(), "again");  // replacing values does not disturb the walk
    order += hash.CurrentKey();
  }
  EXPECT_EQ(order, "zamb");
  // Running past the end is no error: Next returns false again and the current key stays.
  EXPECT_FALSE(hash.Next());
  EXPECT_EQ(hash.CurrentKey(), "b");  // the last key the walk moved to
}

TEST(StringHashTest, WalkOfAnEmptyStore) {
  TStringHash hash;
  hash.Restart();
  EXPECT_FALSE(hash.Next());
}

TEST(StringHashTest, IterationErrors) {
  TStringHash hash;
  hash.SetValue("a", "1");
  hash.Restart();
  try {
    hash.CurrentKey();
    FAIL();
  } catch (const EHashIterateError& error) {
    EXPECT_STREQ(error.what(), "Cannot find CurrentKey as Next has not yet been called after Restart");
  }
  ASSERT_TRUE(hash.Next());
  // A new key, unlike a replaced value, breaks the walk, and both CurrentKey and Next then refuse
  // to go on.
  hash.SetValue("b", "2");
  try {
    hash.CurrentKey();
    FAIL();
  } catch (const EHashIterateError& error) {
    EXPECT_STREQ(error.what(),
                 "Cannot find CurrentKey as the hash has been modified since Restart was called");
  }
  try {
    hash.Next();
    FAIL();
  } catch (const EHashIterateError& error) {
    EXPECT_STREQ(error.what(), "Cannot get Next as the hash has been modified since Restart was called");
  }
  hash.Restart();  // a new walk is valid again
  EXPECT_TRUE(hash.Next());
  EXPECT_EQ(hash.CurrentKey(), "a");
}

}  // namespace
