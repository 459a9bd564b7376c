/*
 * Checks how the text of a submission becomes stored name and value pairs, and how the query of a
 * URL and the encoding of a page are picked out. The parsing and collecting tests share one store:
 * FreshRun empties it, the call under test fills it, and StoreContents walks it. The walk's order
 * is compared too, since Pairs is a vector. The query and encoding tests only compare a returned
 * string.
 */
#include <gtest/gtest.h>

#include "runtime/sysutils.h"
#include "support/parsing.h"
#include "unit/run_state.h"

namespace {

struct ParseCase {
  std::string text;
  Pairs stored;
  int count;
};

class ParseFieldsTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseFieldsTest, StoresThePairsAsSent) {
  FreshRun();
  // The count is of pairs taken from the text, not of entries stored: a=1&b=2&a=3 returns 3 but
  // leaves five entries.
  EXPECT_EQ(ParseFields(GetParam().text), GetParam().count);
  EXPECT_EQ(StoreContents(), GetParam().stored);
}

// A repeated name keeps its first entry and adds a0 with the number of values, then a1 and a2 with
// the values. A piece without an equals sign or a name is dropped uncounted, while an empty value
// counts. The first equals sign splits, so a==b stores =b. One plus at the very end goes, so c++
// becomes c+.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseFieldsTest,
    testing::Values(
        ParseCase{"", {}, 0},
        ParseCase{"a=1&b=2&a=3", {{"a", "1"}, {"b", "2"}, {"a0", "2"}, {"a1", "1"}, {"a2", "3"}}, 3},
        ParseCase{"x=&y", {{"x", ""}}, 1}, ParseCase{"=v&k=v", {{"k", "v"}}, 1},
        ParseCase{"a=1&&b=2", {{"a", "1"}, {"b", "2"}}, 2}, ParseCase{"a=1&", {{"a", "1"}}, 1},
        ParseCase{"&a=1", {{"a", "1"}}, 1}, ParseCase{"a==b", {{"a", "=b"}}, 1},
        ParseCase{"a=b=c", {{"a", "b=c"}}, 1}, ParseCase{"a+b=c+d", {{"a+b", "c+d"}}, 1},
        ParseCase{"a%20b=x%26y", {{"a%20b", "x%26y"}}, 1}, ParseCase{"a=c+", {{"a", "c"}}, 1},
        ParseCase{"a=c++", {{"a", "c+"}}, 1}, ParseCase{"a=+", {{"a", ""}}, 1},
        ParseCase{"a+=1", {{"a+", "1"}}, 1}, ParseCase{"flag", {}, 0},
        ParseCase{" a = b \r\n", {{" a ", " b \r\n"}}, 1}, ParseCase{"&&&", {}, 0}));

struct QueryCase {
  std::string url;
  std::string query;
};

class QueryTextTest : public testing::TestWithParam<QueryCase> {};

TEST_P(QueryTextTest, TakesTheQueryComponent) {
  EXPECT_EQ(QueryText(GetParam().url), GetParam().query);
}

// The query runs from the first question mark to the hash sign. Later question marks belong to it,
// but one after the hash starts no query.
INSTANTIATE_TEST_SUITE_P(Cases, QueryTextTest,
                         testing::Values(QueryCase{"http://h/page?a=1&b=2", "a=1&b=2"},
                                         QueryCase{"http://h/page", ""}, QueryCase{"http://h/page?", ""},
                                         QueryCase{"http://h/page?x=1?b=2", "x=1?b=2"},
                                         QueryCase{"http://h/page?a=1#top", "a=1"},
                                         QueryCase{"http://h/page?go=1#", "go=1"},
                                         QueryCase{"http://h/done.html?go=1#thanks", "go=1"},
                                         QueryCase{"http://h/done.html?next=/list?page=2&lang=en",
                                                   "next=/list?page=2&lang=en"},
                                         QueryCase{"http://h/page#frag?not=query", ""},
                                         QueryCase{"file:///tmp/f.html?a=%C3%A9+b", "a=%C3%A9+b"}));

struct ModeCase {
  int32_t mode;
  Pairs stored;
};

class MethodsModeTest : public testing::TestWithParam<ModeCase> {};

TEST_P(MethodsModeTest, CollectsInTheModesOrder) {
  FreshRun();
  CollectSubmission("a=1&b=2", "http://h/p?a=3&c=4", GetParam().mode);
  EXPECT_EQ(StoreContents(), GetParam().stored);
}

// Mode 0 takes body then query, 1 query then body, 2 the body alone; 3, 4 and 9 take the query
// alone. In mode 1 the query's a=3 comes first, so the body's a=1 becomes a2.
INSTANTIATE_TEST_SUITE_P(
    Cases, MethodsModeTest,
    testing::Values(
        ModeCase{0, {{"a", "1"}, {"b", "2"}, {"a0", "2"}, {"a1", "1"}, {"a2", "3"}, {"c", "4"}}},
        ModeCase{1, {{"a", "3"}, {"c", "4"}, {"a0", "2"}, {"a1", "3"}, {"a2", "1"}, {"b", "2"}}},
        ModeCase{2, {{"a", "1"}, {"b", "2"}}}, ModeCase{3, {{"a", "3"}, {"c", "4"}}},
        ModeCase{4, {{"a", "3"}, {"c", "4"}}}, ModeCase{9, {{"a", "3"}, {"c", "4"}}}));

TEST(CollectSubmissionTest, NoBodyGivesOnlyTheQuery) {
  for (int32_t mode : {0, 1}) {
    FreshRun();
    CollectSubmission("", "http://h/p?q=1", mode);
    EXPECT_EQ(StoreContents(), (Pairs{{"q", "1"}}));
  }
  FreshRun();
  CollectSubmission("", "http://h/p?q=1", 2);
  EXPECT_TRUE(StoreContents().empty());
}

TEST(CollectSubmissionTest, BodyEndsAtItsFirstZeroByte) {
  FreshRun();
  // The length 7 counts the zero byte. Without it the string would end at a=1 and the test would
  // prove nothing.
  CollectSubmission(std::string("a=1\0b=2", 7), "http://h/p", 2);
  EXPECT_EQ(StoreContents(), (Pairs{{"a", "1"}}));
  const std::string whole = "a=1&b=2";
  EXPECT_EQ(PostDataText(whole), "a=1&b=2");  // no zero byte: all of it
}

// Names that come later in the body, or in the query, already keep the
// numbering of a repeated name clear of them: every value stays.
TEST(CollectSubmissionTest, NumberingKeepsClearOfNamesLaterInTheSubmission) {
  FreshRun();
  CollectSubmission("a=x&a=y&a0=q&b=1", "http://h/p?a1=w&c=2", 0);
  EXPECT_EQ(StoreContents(), (Pairs{{"a", "x"}, {"a_0", "2"}, {"a_1", "x"}, {"a_2", "y"}, {"a0", "q"},
                                    {"b", "1"}, {"a1", "w"}, {"c", "2"}}));
}

}  // namespace

#include "support/start_page.h"

namespace {

struct EncodingCase {
  std::string html, encoding;
};

class DeclaredEncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(DeclaredEncodingTest, FindsWhatThePageDeclares) {
  EXPECT_EQ(DeclaredEncoding(GetParam().html), GetParam().encoding);
}

// The name comes back in lower case. A byte order mark outranks the meta tag, and a declaration
// behind 1100 blanks is not found, which leaves UTF-8.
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
