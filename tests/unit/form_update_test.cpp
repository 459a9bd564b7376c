/*
 * Checks how input is cut into lines and how one line of JSON becomes the update the page gets. An
 * accepted line is compared as the exact text handed on, so the expected strings pin spacing and
 * key order too; a refused one must throw std::invalid_argument. The two steps are tested apart,
 * so the collector's lines need not be valid updates.
 */
#include "capture/form_update.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace formsnare {

namespace {

struct UpdateCase {
  const char* line;
  const char* read;  // as the page gets it; nullptr: refused
};

class FormUpdateTest : public testing::TestWithParam<UpdateCase> {};

TEST_P(FormUpdateTest, IsCheckedBeforeThePageGetsIt) {
  if (GetParam().read) {
    EXPECT_EQ(ReadFormUpdate(GetParam().line), GetParam().read);
  } else {
    EXPECT_THROW(ReadFormUpdate(GetParam().line), std::invalid_argument) << GetParam().line;
  }
}

// Accepted lines come back without spaces, and enable comes out ahead of message though it went in
// after it. A choice is a string or a pair, so ["x"] alone is refused.
INSTANTIATE_TEST_SUITE_P(
    Lines, FormUpdateTest,
    testing::Values(UpdateCase{R"({"set": {"a": "x", "b": ""}})", R"({"set":{"a":"x","b":""}})"},
                    UpdateCase{R"({"choices": {"s": ["x", ["y", "Why"]]}, "end": "ok"})",
                               R"({"choices":{"s":["x",["y","Why"]]},"end":"ok"})"},
                    UpdateCase{R"({"message": {"a": "Taken"}, "enable": {"a": false}})",
                               R"({"enable":{"a":false},"message":{"a":"Taken"}})"},
                    UpdateCase{R"({"end": "cancel"})", R"({"end":"cancel"})"}, UpdateCase{"not json", nullptr},
                    UpdateCase{"[1]", nullptr}, UpdateCase{"{}", nullptr}, UpdateCase{R"({"set": ["a"]})", nullptr},
                    UpdateCase{R"({"set": {"a": 1}})", nullptr}, UpdateCase{R"({"enable": {"a": "no"}})", nullptr},
                    UpdateCase{R"({"choices": {"s": [["x"]]}})", nullptr}, UpdateCase{R"({"end": "later"})", nullptr},
                    UpdateCase{R"({"sett": {}})", nullptr}));

// Lines come whole, however the input is cut; one too long is dropped, and
// the next one is read again.
TEST(LineCollectorTest, GivesWholeLinesAndDropsRunawayOnes) {
  LineCollector collector;
  std::vector<std::string> lines;
  int tooLong = 0;
  const auto line = [&](std::string_view text) { lines.emplace_back(text); };
  const auto dropped = [&] { ++tooLong; };
  collector.Add("{\"a\"", line, dropped);
  collector.Add(":1}\nsec", line, dropped);
  // This joins the unfinished "sec", so the line runs three characters over LongestLine and is
  // dropped once, whole.
  collector.Add(std::string(LineCollector::LongestLine, 'x'), line, dropped);
  collector.Add("\nthird", line, dropped);
  // No line break follows "third", so it is Finish that hands it over.
  collector.Finish(line, dropped);
  EXPECT_EQ(lines, (std::vector<std::string>{"{\"a\":1}", "third"}));
  EXPECT_EQ(tooLong, 1);
}

}  // namespace

}  // namespace formsnare
