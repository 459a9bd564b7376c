// Real schemas with their own valid examples (the SchemaStore catalogue's):
// the validator takes every example, so a user who sends one unchanged is
// never held back by a check of the whole schema.
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "form/schema_folder.h"
#include "ui/scripts/schema_pattern_search.h"
#include "validation/schema_validator.h"

namespace formsnare {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

TEST(Catalogue, EveryExampleIsValid) {
  auto search = std::make_shared<SchemaPatternSearch>();
  size_t examples = 0;
  for (const auto& entry : fs::directory_iterator(FORMSNARE_SCHEMASTORE_DIR)) {
    if (!entry.is_directory()) continue;
    std::ifstream schemaFile(entry.path() / "schema.json");
    const Json schema = Json::parse(schemaFile);
    // The files its relative references name lie beside it.
    const SchemaFolder folder((entry.path() / "schema.json").string(), schema);
    SchemaValidator validator(
        schema, folder.FileUri(),
        [search](const std::string& pattern, const std::string& text) { return (*search)(pattern, text); },
        folder.Loader());
    for (const auto& file : fs::directory_iterator(entry.path())) {
      if (!file.path().filename().string().starts_with("instance-")) continue;
      std::ifstream instanceFile(file.path());
      const Json instance = Json::parse(instanceFile);
      ++examples;
      const std::vector<SchemaViolation> found = validator.Check(instance);
      EXPECT_TRUE(found.empty()) << file.path().string() << ": " << found[0].keyword << " at " << found[0].at << " ("
                                 << found[0].expected.dump() << ")";
    }
  }
  EXPECT_EQ(examples, 474u);
}

}  // namespace
}  // namespace formsnare
