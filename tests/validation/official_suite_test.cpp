// The official JSON Schema test suite, draft 2020-12's required tests: each
// case's value checked against its schema, with the documents the suite
// serves as http://localhost:1234/ read from its remotes folder (nothing
// is fetched), and patterns run by the engine's JavaScript.
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ui/scripts/schema_pattern_search.h"
#include "validation/schema_validator.h"

namespace formsnare {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

const fs::path Suite = FORMSNARE_SUITE_DIR;
constexpr std::string_view Remotes = "http://localhost:1234/";

std::optional<Json> ReadJson(const fs::path& path) {
  std::ifstream file(path);
  if (!file) return std::nullopt;
  return Json::parse(file);
}

std::optional<Json> Remote(const std::string& uri) {
  if (!uri.starts_with(Remotes)) return std::nullopt;
  return ReadJson(Suite / "remotes" / uri.substr(Remotes.size()));
}

std::vector<std::string> SuiteFiles() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Suite / "tests/draft2020-12"))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  if (names.empty()) names.push_back("suite_missing");  // fails: no case was run
  return names;
}

// Every case of one of the suite's files, each group's schema checking its
// values (with the formats a form can check asserted, where `formats`):
// the suite's verdict, whichever way the validator is asked.
void GivesTheVerdictsOf(const fs::path& file, bool formats) {
  const std::optional<Json> groups = ReadJson(file);
  ASSERT_TRUE(groups) << "the suite's file is missing: " << file;
  auto search = std::make_shared<SchemaPatternSearch>();
  size_t cases = 0;
  for (const Json& group : *groups) {
    SchemaValidator validator(
        group["schema"], "", [search](const std::string& p, const std::string& t) { return (*search)(p, t); }, Remote);
    if (formats) validator.AssertFormats();
    for (const Json& test : group["tests"]) {
      ++cases;
      const std::vector<SchemaViolation> found = validator.Check(test["data"]);
      const bool valid = test["valid"].get<bool>();
      EXPECT_EQ(found.empty(), valid) << group["description"].get<std::string>() << " / "
                                      << test["description"].get<std::string>() << ": " << test["data"].dump();
      // A value found valid has no violations, whichever way it was asked.
      EXPECT_EQ(validator.IsValid(test["data"]), found.empty()) << test["description"].get<std::string>();
    }
  }
  EXPECT_GT(cases, 0u);
}

class OfficialSuite : public testing::TestWithParam<std::string> {};

TEST_P(OfficialSuite, GivesTheSuitesVerdicts) {
  GivesTheVerdictsOf(Suite / "tests/draft2020-12" / (GetParam() + ".json"), false);
}

INSTANTIATE_TEST_SUITE_P(Draft2020_12, OfficialSuite, testing::ValuesIn(SuiteFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// The suite's optional tests of the formats a form can check, asserted as
// the window's check asserts them.
class FormatSuite : public testing::TestWithParam<std::string> {};

TEST_P(FormatSuite, GivesTheSuitesVerdicts) {
  GivesTheVerdictsOf(Suite / "tests/draft2020-12/optional/format" / (GetParam() + ".json"), true);
}

INSTANTIATE_TEST_SUITE_P(Draft2020_12, FormatSuite,
                         testing::Values("date", "time", "date-time", "email", "uri", "hostname", "ipv4", "ipv6",
                                         "uuid", "duration", "regex"),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace formsnare
