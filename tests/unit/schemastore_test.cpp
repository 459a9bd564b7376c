// Schemas from real projects (the SchemaStore catalogue's object schemas,
// tests/data/schemastore): each gives a form, or is refused only for a
// structure the form does not build yet, never for what only describes
// (a vendor's keyword, an unknown format, an unused definition) and never
// with anything but the one-line refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

#include "form/form_error.h"
#include "form/schema_fields.h"

namespace formsnare {
namespace {

// What the form does not build yet: each refusal must name one of these.
constexpr std::array<std::string_view, 12> NotBuiltYet{
    "is a check the form cannot make yet",                           // allOf, anyOf, if, patternProperties, ...
    "an array is a list of choices",                                 // lists of texts, numbers or objects
    "is not one a form asks for",                                    // type unions ("null" among them)
    "does not resolve",                                              // references to other files and addresses
    "a choice in oneOf takes const and title",                       // alternatives that are schemas
    "a schema must be a JSON object",                                // boolean schemas, draft 4's list of items
    "is read only at the top of the document",                       // nested $id
    "a choice in oneOf needs its const",                             // alternatives that are schemas
    "the schema has no properties to ask for",                       // objects of name-value rows only
    "the choices must be all texts, all numbers or all true/false",  // mixed choices
    "contradicts the one it refers to",                              // a $ref's target extended, as allOf would
    "which is no property",                                          // a required member that only rows would give
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SchemaStoreTest, EverySchemaGivesAFormOrNamesWhatIsNotBuiltYet) {
  const std::filesystem::path folder = FORMSNARE_SCHEMASTORE_DIR;
  std::vector<std::filesystem::path> schemas;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (std::filesystem::exists(entry.path() / "schema.json")) schemas.push_back(entry.path() / "schema.json");
  std::sort(schemas.begin(), schemas.end());
  ASSERT_GT(schemas.size(), 400u);

  size_t read = 0;
  std::map<std::string_view, size_t> refused;
  for (const auto& schema : schemas) {
    try {
      ReadSchemaForm(ReadFile(schema), std::nullopt);
      ++read;
    } catch (const FormError& error) {
      const std::string message = error.what();
      const auto reason = std::find_if(NotBuiltYet.begin(), NotBuiltYet.end(),
                                       [&](std::string_view part) { return message.find(part) != std::string::npos; });
      if (reason == NotBuiltYet.end())
        ADD_FAILURE() << schema.parent_path().filename().string() << ": " << message;
      else
        ++refused[*reason];
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
  std::cout << read << " of " << schemas.size() << " schemas read\n";
  for (const auto& [reason, count] : refused) std::cout << "  refused: " << count << " " << reason << "\n";
  // What is read today stays read; raise this as the form builds more.
  EXPECT_GE(read, 19u);
}

}  // namespace
}  // namespace formsnare
