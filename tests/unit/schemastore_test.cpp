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

#include "capture/outcome.h"
#include "form/document_values.h"
#include "form/field_values.h"
#include "form/form_error.h"
#include "form/schema_fields.h"
#include "output/typed_values.h"
#include "system/ascii_text.h"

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
      // (The documents its references name lie beside it.)
      const SchemaForm form = ReadSchemaForm(ReadFile(schema), std::nullopt, schema.string());
      ++read;
      size_t json = 0;
      std::function<void(const std::vector<Field>&)> count = [&](const std::vector<Field>& fields) {
        for (const Field& field : fields) {
          if (field.type == FieldType::Json) ++json;
          if (field.wholeDocument) ++wholeAsJson;
          count(field.members);
          count(field.item);  // (a member of an entry may be JSON text too)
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
  EXPECT_GE(controlsOnly, 140u);
}

// What the page sends for a field the user has not touched: its value as
// the page holds it (a time with its offset, seconds written), an entry
// for each value of a list or group.
void SendUntouched(const std::vector<Field>& fields, std::string& body) {
  for (const Field& field : fields) {
    if (field.type == FieldType::Group) SendUntouched(field.members, body);
    // The switch, and the chosen alternative alone (the others are disabled).
    if (field.type == FieldType::Alternatives)
      SendUntouched({field.members.at(std::stoul(field.values.at(0)) - 1)}, body);
    // A condition's fields (the caller leaves out the blocks the page hides).
    if (field.type == FieldType::Conditional) {
      if (!body.empty()) body += '&';
      AppendFormUrlEncoded(body, field.name);
      body += "=on";
      SendUntouched(field.members, body);
    }
    if (field.type == FieldType::Group || field.type == FieldType::Label || field.type == FieldType::Conditional)
      continue;
    std::vector<std::string> entries = field.values;
    if (field.type == FieldType::Checkbox) {
      entries.clear();
      if (field.values == std::vector<std::string>{"on"}) entries.push_back("on");
    } else if (field.values.empty() && field.type != FieldType::Radio && field.type != FieldType::Checks &&
               field.type != FieldType::List && !SeveralPaths(field.type) &&
               !(field.type == FieldType::Select && field.multiple)) {
      entries.push_back("");  // a text field, an empty choice
    }
    if (field.withZone && !entries.empty() && !entries[0].empty()) {
      if (entries[0].size() == 5 || (entries[0].size() == 16 && entries[0][10] == 'T')) entries[0] += ":00";
      entries[0] += field.zone.value_or("+00:00");
    }
    for (const std::string& entry : entries) {
      if (!body.empty()) body += '&';
      AppendFormUrlEncoded(body, field.name);
      body += '=';
      AppendFormUrlEncoded(body, entry);
    }
  }
}

// A document whose values do not show a condition's block keeps what it
// has of the block's members; one that shows it sends them. (The page
// shows a block as its test holds: each case says which it shows.)
TEST(SchemaStoreTest, HiddenConditionsKeepTheDocumentsMembers) {
  const std::string schema = R"({"properties": {"card": {"type": "string"}, "kind": {"enum": ["a", "b"]}},
    "dependentSchemas": {"card": {"properties": {"billing": {"type": "string"}}}},
    "if": {"properties": {"kind": {"const": "a"}}, "required": ["kind"]},
    "then": {"properties": {"x": {"type": "string"}}}})";
  struct Case {
    const char* document;
    bool ifShown, dependentShown;
  };
  for (const Case& c :
       {Case{R"({"billing": "Main St", "x": "1"})", false, false},
        Case{R"({"card": "4", "billing": "Main St"})", false, true}, Case{R"({"kind": "a", "x": "1"})", true, false},
        Case{R"({"kind": "b", "x": "1"})", false, false}}) {
    SchemaForm form = ReadSchemaForm(schema, std::nullopt);
    const JsonDocument document = JsonDocument::parse(c.document);
    StartFromDocument(form.fields, document);
    std::vector<Field> shown;
    for (const Field& field : form.fields)
      if (field.type != FieldType::Conditional || (field.name == "if.then" ? c.ifShown : c.dependentShown))
        shown.push_back(field);
    std::string body;
    SendUntouched(shown, body);
    const Outcome sent = SubmissionOutcome("file:///here/", body, Methods::BodyThenQuery, "UTF-8");
    EXPECT_EQ(TypedValues(sent, ExpectedValues(form.fields), &document), document) << c.document << " sent as " << body;
  }
}

// Each schema's own valid examples, opened with --values and sent as they
// are, come back as they went in: the members no field shows kept, none
// added, numbers and order as they were.
TEST(SchemaStoreTest, EveryExampleComesBackAsItWentIn) {
  const std::filesystem::path folder = FORMSNARE_SCHEMASTORE_DIR;
  size_t examples = 0, same = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!std::filesystem::exists(entry.path() / "schema.json")) continue;
    for (int n = 1; n <= 3; ++n) {
      const std::filesystem::path example = entry.path() / ("instance-" + std::to_string(n) + ".json");
      if (!std::filesystem::exists(example)) continue;
      ++examples;
      SchemaForm form =
          ReadSchemaForm(ReadFile(entry.path() / "schema.json"), std::nullopt, (entry.path() / "schema.json").string());
      const JsonDocument document = JsonDocument::parse(ReadFile(example));
      StartFromDocument(form.fields, document);
      std::string body;
      // (The page shows a block as the document's values make its test hold.)
      std::vector<Field> shown;
      for (const Field& field : form.fields)
        if (field.type != FieldType::Conditional ||
            std::none_of(field.members.begin(), field.members.end(),
                         [](const Field& member) { return member.keptWhenHidden; }))
          shown.push_back(field);
      SendUntouched(shown, body);
      const Outcome sent = SubmissionOutcome("file:///here/", body, Methods::BodyThenQuery, "UTF-8");
      const JsonDocument values = TypedValues(sent, ExpectedValues(form.fields), &document);
      if (values == document)
        ++same;
      else
        ADD_FAILURE() << example.parent_path().filename().string() << "/" << example.filename().string() << ":\n"
                      << nlohmann::ordered_json::diff(document, values).dump().substr(0, 800);
    }
  }
  std::cout << same << " of " << examples << " examples came back as they went in\n";
  EXPECT_GT(examples, 400u);
}

}  // namespace
}  // namespace formsnare
