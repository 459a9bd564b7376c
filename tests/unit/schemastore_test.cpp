// Schemas from real projects (the SchemaStore catalogue's object schemas,
// tests/data/schemastore): each gives a form, never refused for what only
// describes (a vendor's keyword, an unknown format, an unused definition)
// nor for a structure the form has no control for yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "form/form_error.h"
#include "form/schema_fields.h"

namespace formsnare {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SchemaStoreTest, EverySchemaGivesAForm) {
  const std::filesystem::path folder = FORMSNARE_SCHEMASTORE_DIR;
  std::vector<std::filesystem::path> schemas;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (std::filesystem::exists(entry.path() / "schema.json")) schemas.push_back(entry.path() / "schema.json");
  std::sort(schemas.begin(), schemas.end());
  ASSERT_GT(schemas.size(), 400u);

  // Where the form has no control yet, a part is asked for as JSON text:
  // what share of the catalogue gets controls only is the measure of how
  // far the form has come.
  size_t read = 0, controlsOnly = 0, wholeAsJson = 0;
  for (const auto& schema : schemas) {
    try {
      const SchemaForm form = ReadSchemaForm(ReadFile(schema), std::nullopt);
      ++read;
      size_t json = 0;
      std::function<void(const std::vector<Field>&)> count = [&](const std::vector<Field>& fields) {
        for (const Field& field : fields) {
          if (field.type == FieldType::Json) ++json;
          if (field.wholeDocument) ++wholeAsJson;
          count(field.members);
        }
      };
      count(form.fields);
      if (json == 0) ++controlsOnly;
      for (const std::string& line : form.warnings) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    } catch (const FormError& error) {
      ADD_FAILURE() << schema.parent_path().filename().string() << ": " << error.what();
    }
  }
  std::cout << read << " of " << schemas.size() << " schemas read: " << controlsOnly << " with controls only, "
            << wholeAsJson << " as one JSON text\n";
  EXPECT_EQ(read, schemas.size());
  // What gets controls today keeps them; raise these as the form builds more.
  EXPECT_GE(controlsOnly, 49u);
}

}  // namespace
}  // namespace formsnare
