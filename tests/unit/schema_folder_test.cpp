// References to documents beside a schema's file: read from its folder
// (by the file's own address or by the folder its "$id" names), each
// document's own references followed, never one outside the folder nor
// one on another site.
#include <gtest/gtest.h>

#include <glib.h>

#include <filesystem>
#include <fstream>

#include "form/form_error.h"
#include "form/schema_fields.h"
#include "form/schema_folder.h"

namespace formsnare {
namespace {

namespace fs = std::filesystem;

class SchemaFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    g_autofree char* made = g_dir_make_tmp("formsnare-schema-XXXXXX", nullptr);
    ASSERT_NE(made, nullptr);
    top_ = made;
    fs::create_directories(top_ / "forms" / "parts");
  }
  void TearDown() override { fs::remove_all(top_); }

  void Write(const std::string& name, const std::string& text) { std::ofstream(top_ / name) << text; }
  std::string Main() const { return (top_ / "forms" / "main.json").string(); }
  SchemaForm Read(const std::string& text) {
    Write("forms/main.json", text);
    return ReadSchemaForm(text, std::nullopt, Main());
  }

  fs::path top_;
};

std::string Describe(const std::vector<Field>& fields) {
  std::string out;
  for (const Field& field : fields) {
    out += field.name + ":" +
           (field.type == FieldType::Json    ? "json"
            : field.type == FieldType::Group ? "group"
                                             : std::string(FieldTypeName(field.type))) +
           " ";
    out += Describe(field.members);
  }
  return out;
}

constexpr const char* Base = R"({"$id": "https://example.org/forms/base.json",
    "definitions": {"name": {"$ref": "#/definitions/text", "title": "Name"},
                    "text": {"type": "string", "maxLength": 5}}})";

TEST_F(SchemaFolderTest, DocumentsBesideGiveFields) {
  Write("forms/base.json", Base);
  Write("forms/parts/address.json", R"({"type": "object", "properties": {"street": {"type": "string"},
      "city": {"$ref": "../base.json#/definitions/text"}}})");
  Write("outside.json", R"({"type": "integer"})");
  const std::string schema = R"({"$id": "https://example.org/forms/main.json",
    "properties": {"name": {"$ref": "base.json#/definitions/name"}, "address": {"$ref": "parts/address.json"},
      "self": {"$ref": "main.json#/definitions/local"}, "outside": {"$ref": "../outside.json"},
      "far": {"$ref": "https://other.example/x.json"}},
    "definitions": {"local": {"type": "integer"}}})";
  const SchemaForm form = Read(schema);
  EXPECT_EQ(Describe(form.fields),
            "name:text address:group address.street:text address.city:text self:integer outside:json far:json ");
  EXPECT_EQ(form.fields[0].Label(), "Name");
  EXPECT_EQ(form.fields[0].maxLength, "5");
  EXPECT_EQ(form.fields[1].members[1].maxLength, "5");
  ASSERT_EQ(form.warnings.size(), 1u);
  EXPECT_EQ(form.warnings[0],
            "--schema: the form has no control yet for $ref \"../outside.json\" at #/properties/outside; $ref "
            "\"https://other.example/x.json\" at #/properties/far: asked for as JSON text");
  // The values are checked against the document as it was read.
  EXPECT_EQ(form.schema, JsonDocument::parse(schema));
}

// Without an "$id", a reference resolves against the file itself; read from
// standard input, a schema has no folder.
TEST_F(SchemaFolderTest, FileAddressesAndNoFolder) {
  Write("forms/base.json", Base);
  const std::string schema = R"({"properties": {"name": {"$ref": "base.json#/definitions/name"}}})";
  EXPECT_EQ(Describe(Read(schema).fields), "name:text ");
  EXPECT_EQ(Describe(ReadSchemaForm(schema, std::nullopt).fields), "name:json ");
}

// A fault in a document beside is named there, by its address.
TEST_F(SchemaFolderTest, FaultsAreNamedInTheirOwnDocument) {
  Write("forms/base.json", R"({"$id": "https://example.org/forms/base.json",
      "definitions": {"name": {"type": "object", "properties": 5}}})");
  try {
    Read(R"({"$id": "https://example.org/forms/main.json",
      "properties": {"name": {"$ref": "base.json#/definitions/name"}}})");
    ADD_FAILURE() << "read";
  } catch (const FormError& error) {
    EXPECT_STREQ(error.what(),
                 "--schema: properties must be an object at "
                 "https://example.org/forms/base.json#/definitions/name/properties");
  }
}

// A property named as a keyword of data ("default") is a schema like any
// other; an anchor inside a document beside leaves that part JSON text.
TEST_F(SchemaFolderTest, NamesAndAnchorsInDocumentsBeside) {
  Write("forms/b.json", R"({"$defs": {"n": {"type": "integer"}, "x": {"$anchor": "x", "type": "string"}},
      "type": "object", "properties": {"default": {"$ref": "#/$defs/n"}, "other": {"$ref": "#/$defs/n"},
                                       "y": {"$ref": "#x"}}})");
  const SchemaForm form = Read(R"({"$defs": {"n": {"type": "boolean"}}, "properties": {"a": {"$ref": "b.json"}}})");
  EXPECT_EQ(Describe(form.fields), "a:group a.default:integer a.other:integer a.y:json ");
}

TEST_F(SchemaFolderTest, ReadsOnlyInsideTheFolder) {
  Write("forms/base.json", "{}");
  Write("forms/broken.json", "{");
  Write("outside.json", "{}");
  Write("forms/huge.json", "[" + std::string(17 << 20, ' ') + "]");  // JSON, larger than a schema may be
  const SchemaFolder folder(Main(), JsonDocument::parse(R"({"$id": "https://example.org/forms/main.json"})"));
  const std::string file = folder.FileUri().substr(0, folder.FileUri().size() - std::string("main.json").size());
  struct Case {
    std::string uri;
    bool read;
  };
  for (const Case& c : {Case{file + "base.json", true}, Case{"https://example.org/forms/base.json", true},
                        Case{"https://example.org/forms/parts/../base.json", true},
                        Case{"https://example.org/forms/../outside.json", false}, Case{file + "../outside.json", false},
                        Case{"https://example.org/other/base.json", false}, Case{"https://example.org/forms/", false},
                        Case{file + "broken.json", false}, Case{file + "none.json", false},
                        Case{file + "huge.json", false}, Case{"https://example.org/forms/parts", false}})
    EXPECT_EQ(folder.Read(c.uri).has_value(), c.read) << c.uri;
}

}  // namespace
}  // namespace formsnare
