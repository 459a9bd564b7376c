/*
 * Checks how a form's body and a URL's query become an ordered list of pairs, and what a result
 * stores for them. QueryText cuts the query out of the URL, SubmittedPairs splits and joins both
 * texts in the order the mode asks for, and NumberedFields takes the pairs one by one, numbering
 * repeated names. Percent escapes stay as sent all the way through.
 */
#include <gtest/gtest.h>

#include "capture/submission.h"
#include "output/numbered_fields.h"
#include "unit/store_contents.h"

namespace formsnare {

namespace {

// The count is of pairs found in the text, not of entries stored: "a=1&b=2&a=3" has 3 pairs but 5
// entries, because the repeated name adds numbered ones.
struct ParseCase {
  std::string text;
  Pairs stored;
  int count;
};

// The pairs of a submission, each added in turn to a result's fields.
Pairs Stored(const std::string& body, const std::string& url, Methods methods) {
  NumberedFields fields;
  const std::string query = QueryText(url);  // the pairs are views into it
  for (const auto& [name, value] : SubmittedPairs(body, query, methods)) fields.Add(name, value);
  return StoreContents(fields.Store());
}

class ParseFieldsTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseFieldsTest, StoresThePairsAsSent) {
  EXPECT_EQ(static_cast<int>(SubmittedPairs(GetParam().text, "", Methods::BodyOnly).size()), GetParam().count);
  EXPECT_EQ(Stored(GetParam().text, "http://h/p", Methods::BodyOnly), GetParam().stored);
}

// When a name comes a second time, its plain entry keeps the first value, and a0 (how many), a1
// and a2 are added at that point. A pair splits at its first "=", so "a==b" gives the value "=b".
// Empty pieces and pairs without a name are skipped and not counted. One plus sign at the very end
// of the text is dropped: "a=c++" stores "c+", while "a+=1" keeps its plus.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseFieldsTest,
    testing::Values(ParseCase{"", {}, 0},
                    ParseCase{"a=1&b=2&a=3", {{"a", "1"}, {"b", "2"}, {"a0", "2"}, {"a1", "1"}, {"a2", "3"}}, 3},
                    ParseCase{"x=&y", {{"x", ""}, {"y", ""}}, 2}, ParseCase{"=v&k=v", {{"k", "v"}}, 1},
                    ParseCase{"a=1&&b=2", {{"a", "1"}, {"b", "2"}}, 2}, ParseCase{"a=1&", {{"a", "1"}}, 1},
                    ParseCase{"&a=1", {{"a", "1"}}, 1}, ParseCase{"a==b", {{"a", "=b"}}, 1},
                    ParseCase{"a=b=c", {{"a", "b=c"}}, 1}, ParseCase{"a+b=c+d", {{"a+b", "c+d"}}, 1},
                    ParseCase{"a%20b=x%26y", {{"a%20b", "x%26y"}}, 1}, ParseCase{"a=c+", {{"a", "c"}}, 1},
                    ParseCase{"a=c++", {{"a", "c+"}}, 1}, ParseCase{"a=+", {{"a", ""}}, 1},
                    ParseCase{"a+=1", {{"a+", "1"}}, 1}, ParseCase{"flag", {{"flag", ""}}, 1},
                    ParseCase{" a = b \r\n", {{" a ", " b \r\n"}}, 1}, ParseCase{"&&&", {}, 0}));

struct QueryCase {
  std::string url;
  std::string query;
};

class QueryTextTest : public testing::TestWithParam<QueryCase> {};

TEST_P(QueryTextTest, TakesTheQueryComponent) { EXPECT_EQ(QueryText(GetParam().url), GetParam().query); }

// The query runs from the first "?" to the "#" or the end, so later question marks belong to it. A
// "?" that comes after the "#" starts no query.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryTextTest,
    testing::Values(QueryCase{"http://h/page?a=1&b=2", "a=1&b=2"}, QueryCase{"http://h/page", ""},
                    QueryCase{"http://h/page?", ""}, QueryCase{"http://h/page?x=1?b=2", "x=1?b=2"},
                    QueryCase{"http://h/page?a=1#top", "a=1"}, QueryCase{"http://h/page?go=1#", "go=1"},
                    QueryCase{"http://h/done.html?go=1#thanks", "go=1"},
                    QueryCase{"http://h/done.html?next=/list?page=2&lang=en", "next=/list?page=2&lang=en"},
                    QueryCase{"http://h/page#frag?not=query", ""},
                    QueryCase{"file:///tmp/f.html?a=%C3%A9+b", "a=%C3%A9+b"}));

struct ModeCase {
  Methods mode;
  Pairs stored;
};

class MethodsModeTest : public testing::TestWithParam<ModeCase> {};

TEST_P(MethodsModeTest, CollectsInTheModesOrder) {
  EXPECT_EQ(Stored("a=1&b=2", "http://h/p?a=3&c=4", GetParam().mode), GetParam().stored);
}

// The mode decides which value of a repeated name comes first: with the query first, a and a1 hold
// 3 and a2 holds 1. The numbered entries stand where the second a arrived, before c or b.
INSTANTIATE_TEST_SUITE_P(
    Cases, MethodsModeTest,
    testing::Values(
        ModeCase{Methods::BodyThenQuery, {{"a", "1"}, {"b", "2"}, {"a0", "2"}, {"a1", "1"}, {"a2", "3"}, {"c", "4"}}},
        ModeCase{Methods::QueryThenBody, {{"a", "3"}, {"c", "4"}, {"a0", "2"}, {"a1", "3"}, {"a2", "1"}, {"b", "2"}}},
        ModeCase{Methods::BodyOnly, {{"a", "1"}, {"b", "2"}}}, ModeCase{Methods::QueryOnly, {{"a", "3"}, {"c", "4"}}}));

TEST(CollectSubmissionTest, NoBodyGivesOnlyTheQuery) {
  for (Methods mode : {Methods::BodyThenQuery, Methods::QueryThenBody})
    EXPECT_EQ(Stored("", "http://h/p?q=1", mode), (Pairs{{"q", "1"}}));
  EXPECT_TRUE(Stored("", "http://h/p?q=1", Methods::BodyOnly).empty());
}

// Length 7 carries the zero byte and "b=2" into the string, so the missing b shows that the body
// was cut.
TEST(CollectSubmissionTest, BodyEndsAtItsFirstZeroByte) {
  EXPECT_EQ(Stored(std::string("a=1\0b=2", 7), "http://h/p", Methods::BodyOnly), (Pairs{{"a", "1"}}));
  const std::string whole = "a=1&b=2";
  EXPECT_EQ(BodyText(whole), "a=1&b=2");  // no zero byte: all of it
}

}  // namespace

}  // namespace formsnare
