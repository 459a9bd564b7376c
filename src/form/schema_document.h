// A JSON Schema the caller gives (--schema): read with a real JSON reader,
// and local references ("#/$defs/...", "#/definitions/...") followed. A
// keyword that only describes (a vendor's "x-...", "markdownDescription")
// is ignored, as the standard says of keywords an implementation does not
// know. A part that checks values in a way the form has no control for
// yet raises UnbuiltStructure, for the form to ask for that part as JSON
// text; a document that is no schema is a FormError that names what and
// where (a JSON pointer such as "#/properties/age"), never half a form.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace formsnare {

// Document order matters: the properties become the fields in that order.
using JsonDocument = nlohmann::ordered_json;

// Reads a JSON document; one that is not valid JSON raises FormError
// naming the option, the line and the column.
JsonDocument ReadJsonDocument(const std::string& text, const std::string& option);

class SchemaDocument {
 public:
  static constexpr std::string_view ConditionsKey = "$conditions of allOf";

  // Raises FormError for a keyword's value that is no schema's, or a
  // subschema that is neither an object nor true or false.
  explicit SchemaDocument(JsonDocument root);

  const JsonDocument& Root() const { return root_; }

  // The schema at `where` with its "$ref" followed (and the target's own),
  // the keywords beside a "$ref" added to the target's, and the parts of
  // its "allOf" merged into it where they fit together. A part's "if",
  // "then" and "else", which hold each on their own, are listed under
  // ConditionsKey instead, each with the place it was written ("at"). Raises FormError
  // for a reference within the document that does not resolve or that
  // leads back to itself, UnbuiltStructure for one to another document or
  // with checks beside it that the target's would have to be merged with.
  JsonDocument Resolved(const JsonDocument& schema, const std::string& where) const;

  // Raises UnbuiltStructure when the schema (itself, not what it holds)
  // checks values in a way the form has no control for yet.
  void CheckBuildable(const JsonDocument& schema, const std::string& where) const;

  // The error about the schema at `where`.
  [[noreturn]] static void Fail(const std::string& what, const std::string& where);
  // The part at `where`, which the form asks for as JSON text.
  [[noreturn]] static void NotBuilt(const std::string& what, const std::string& where);

 private:
  void CheckKeywords(const JsonDocument& schema, const std::string& where) const;
  // The schema with its "$ref" followed; with its "allOf" merged into it.
  JsonDocument Followed(const JsonDocument& schema, const std::string& where) const;
  JsonDocument WithAllOf(JsonDocument schema, const std::string& where, int depth) const;
  void MergeInto(JsonDocument& into, const JsonDocument& part, const std::string& where) const;

  JsonDocument root_;
  bool olderIds_ = false;  // "id" is $id (drafts 3 and 4)
};

// Whether a keyword checks a value ("pattern", "const") rather than only
// describing it ("title", "$comment", a vendor's "x-...").
bool ChecksValues(std::string_view keyword);

// A JSON value as the form shows and sends it: a string as it is, a number
// or true/false as JSON writes it.
std::string FormText(const JsonDocument& value);

}  // namespace formsnare
