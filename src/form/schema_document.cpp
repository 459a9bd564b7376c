#include "form/schema_document.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include <glib/gi18n.h>

#include "form/form_error.h"
#include "form/schema_bundle.h"
#include "system/json_pointer.h"
#include "system/text_format.h"

namespace formsnare {

namespace {

// The keywords that check a value, which the form checks too. Beside a
// "$ref" each adds a check, which must not contradict the target's.
constexpr std::array<std::string_view, 20> Checks{
    "type",        "properties",          "required",         "const",      "enum",     "oneOf",
    "items",       "minLength",           "maxLength",        "pattern",    "format",   "minimum",
    "maximum",     "exclusiveMinimum",    "exclusiveMaximum", "multipleOf", "minItems", "maxItems",
    "uniqueItems", "additionalProperties"};

// Keywords that shape a form in ways it has no control for yet: a part
// using one is asked for as JSON text. (Every keyword neither here nor
// among the checks describes only, as "title" or a vendor's "x-..." do,
// holds definitions and is read where it is used, or only checks, as "not"
// and "dependentRequired" do: the whole schema's check before the values
// go takes care of those.)
constexpr std::array<std::string_view, 9> NotYetChecked{"allOf",         "anyOf",         "patternProperties",
                                                        "propertyNames", "minProperties", "maxProperties",
                                                        "prefixItems",   "$dynamicRef",   "$recursiveRef"};

// Keywords that only check, which the form leaves to that whole check.
// ("if" and "dependentSchemas" too: where they add properties, the
// object's fields show them as the condition holds.)
constexpr std::array<std::string_view, 12> CheckedBeforeSending{"not",
                                                                "dependentSchemas",
                                                                "dependencies",
                                                                "dependentRequired",
                                                                "contains",
                                                                "minContains",
                                                                "maxContains",
                                                                "unevaluatedProperties",
                                                                "unevaluatedItems",
                                                                "if",
                                                                "then",
                                                                "else"};

// Keywords of an object's other members and their count, which only check
// where the object has properties of its own.
constexpr std::array<std::string_view, 4> MembersBesideProperties{"patternProperties", "propertyNames", "minProperties",
                                                                  "maxProperties"};

bool Among(std::string_view word, const auto& words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

std::string Member(const std::string& where, const std::string& key) { return where + "/" + PointerPart(key); }

void RequireSchema(const JsonDocument& schema, const std::string& where) {
  if (!schema.is_object() && !schema.is_boolean())
    SchemaDocument::Fail(_("a schema must be a JSON object, or true or false"), where);
}

}  // namespace

// Every keyword of the subschema and of those it holds, before anything is
// built from them. Definitions are judged only where a reference uses them.
void SchemaDocument::CheckKeywords(const JsonDocument& schema, const std::string& where) const {
  RequireSchema(schema, where);
  if (schema.is_boolean()) return;
  // The keywords whose values are schemas (or hold them) that a field may
  // be built from: each as the standard's meta-schema has it.
  static constexpr std::array<std::string_view, 8> OneSchema{
      "if", "then", "else", "not", "additionalProperties", "propertyNames", "contains", "additionalItems"};
  static constexpr std::array<std::string_view, 3> SchemaPerName{"properties", "patternProperties", "dependentSchemas"};
  const auto among = [](const auto& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  };
  for (const auto& [key, value] : schema.items()) {
    const std::string at = Member(where, key);
    if (among(SchemaPerName, key)) {
      if (!value.is_object()) Fail(Printf(_("%s must be an object"), key.c_str()), at);
      for (const auto& [name, member] : value.items()) CheckKeywords(member, Member(at, name));
    } else if (key == "dependencies" && value.is_object()) {
      // Draft 7's: a schema, or the names a member needs beside it.
      for (const auto& [name, member] : value.items())
        if (!member.is_array()) CheckKeywords(member, Member(at, name));
    } else if ((key == "items" || key == "prefixItems") && value.is_array()) {
      // Draft 4's items as a list: a schema for each place.
      for (size_t i = 0; i < value.size(); ++i) CheckKeywords(value[i], Member(at, std::to_string(i)));
    } else if (key == "items" || among(OneSchema, key)) {
      CheckKeywords(value, at);
    } else if (key == "oneOf") {
      if (!value.is_array() || value.empty()) Fail(_("oneOf must be a list of choices"), at);
      for (size_t i = 0; i < value.size(); ++i) CheckKeywords(value[i], Member(at, std::to_string(i)));
    } else if (key == "anyOf" || key == "allOf") {
      // (Each alternative may be a field of its own, each part is one.)
      if (!value.is_array() || value.empty())
        Fail(key == "anyOf" ? _("anyOf must be a list of schemas") : _("allOf must be a list of schemas"), at);
      for (size_t i = 0; i < value.size(); ++i) CheckKeywords(value[i], Member(at, std::to_string(i)));
    }
  }
}

namespace {

// "#/$defs/a%20b" as a JSON pointer: the fragment's percent escapes undone.
std::string Unescaped(const std::string& fragment) {
  std::string out;
  for (size_t i = 0; i < fragment.size(); ++i) {
    if (fragment[i] == '%' && i + 2 < fragment.size() && std::isxdigit(static_cast<unsigned char>(fragment[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(fragment[i + 2]))) {
      out += static_cast<char>(std::stoi(fragment.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += fragment[i];
    }
  }
  return out;
}

// Objects and lists nested deeper than any schema in use (the deepest seen
// hold about 20 levels): the walks over the document and the JSON writer
// recurse by level, and must not run out of stack on a hostile document.
constexpr int MostJsonNesting = 256;

// Raises FormError, naming the place, where the text nests objects and
// lists deeper than MostJsonNesting. (Strings are skipped, escapes and
// all; what is not JSON is left for the parser to name.)
void CheckNesting(const std::string& text, const std::string& option) {
  int depth = 0, line = 1;
  size_t lineStart = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > MostJsonNesting)
        throw FormError(Printf(_("%s: objects and lists nested more than %d deep at line %d, column %d"),
                               option.c_str(), MostJsonNesting, line, static_cast<int>(i - lineStart + 1)));
    } else if (c == '}' || c == ']') {
      --depth;
    } else if (c == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
}

}  // namespace

JsonDocument ReadJsonDocument(const std::string& text, const std::string& option) {
  CheckNesting(text, option);
  try {
    return JsonDocument::parse(text);
  } catch (const nlohmann::json::exception& error) {
    // A syntax error, or a number beyond a double's range.
    // The library's message starts with its own tag: the rest names the
    // place ("parse error at line 3, column 5: ...").
    std::string what = error.what();
    if (const size_t tag = what.find("] "); what.starts_with("[json.exception") && tag != std::string::npos)
      what.erase(0, tag + 2);
    throw FormError(Printf(_("%s: not valid JSON: %s"), option.c_str(), what.c_str()));
  }
}

SchemaDocument::SchemaDocument(JsonDocument root) : root_(std::move(root)) {
  // Drafts 3 and 4 spell $id "id"; later ones leave "id" to describe only.
  if (root_.is_object() && root_.contains("$schema") && root_["$schema"].is_string()) {
    const std::string dialect = root_["$schema"].get<std::string>();
    olderIds_ = dialect.find("draft-04") != std::string::npos || dialect.find("draft-03") != std::string::npos;
  }
  CheckKeywords(root_, "#");
}

void SchemaDocument::Fail(const std::string& what, const std::string& where) {
  throw FormError(Printf(_("--schema: %s at %s"), what.c_str(), PlaceAsWritten(where).c_str()));
}

void SchemaDocument::NotBuilt(const std::string& what, const std::string& where) {
  throw UnbuiltStructure(Printf(_("--schema: %s at %s"), what.c_str(), PlaceAsWritten(where).c_str()));
}

void SchemaDocument::CheckBuildable(const JsonDocument& schema, const std::string& where) const {
  if (schema.is_boolean()) NotBuilt(_("a schema of true or false"), where);
  // Beside an object's own properties, what the other members may be and
  // how many there are only checks: the form shows the properties, keeps
  // the other members a document has, and the whole schema's check takes
  // care of them all.
  const bool ownProperties =
      schema.contains("properties") && schema["properties"].is_object() && !schema["properties"].empty();
  for (const auto& [key, value] : schema.items()) {
    if (ownProperties && Among(key, MembersBesideProperties)) continue;
    if (Among(key, NotYetChecked)) NotBuilt(Printf("\"%s\"", key.c_str()), where);
    // A nested $id (draft 4's id) starts a document of its own, against
    // which the "#/..." references inside it resolve; the form reads one
    // document only. One that is only a fragment ("#/properties/name",
    // as schema generators write them), or the document's own (a $ref to
    // "#"), names a place in this document.
    if ((key == "$id" || (key == "id" && olderIds_)) && where != "#" &&
        !(value.is_string() && value.get<std::string>().starts_with("#")) &&
        !(root_.is_object() && root_.contains(key) && root_[key] == value))
      NotBuilt(Printf(_("a nested %s"), key.c_str()), where);
  }
}

JsonDocument SchemaDocument::Resolved(const JsonDocument& schema, const std::string& where) const {
  return WithAllOf(Followed(schema, where), where, 0);
}

namespace {

// How deep "allOf" may hold schemas with an "allOf" of their own (real
// schemas use two or three levels; more is a loop through references).
constexpr int MostAllOfNesting = 16;

}  // namespace

JsonDocument SchemaDocument::WithAllOf(JsonDocument schema, const std::string& where, int depth) const {
  if (!schema.is_object() || !schema.contains("allOf")) return schema;
  const JsonDocument parts = schema["allOf"];
  const std::string at = Member(where, "allOf");
  if (!parts.is_array() || parts.empty()) Fail(_("allOf must be a list of schemas"), at);
  if (depth >= MostAllOfNesting) NotBuilt(_("\"allOf\" within itself"), where);
  schema.erase("allOf");
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string partAt = Member(at, std::to_string(i));
    CheckKeywords(parts[i], partAt);
    JsonDocument part = WithAllOf(Followed(parts[i], partAt), partAt, depth + 1);
    if (part.is_boolean()) {
      if (part == true) continue;  // takes anything
      NotBuilt(_("a schema of true or false"), partAt);
    }
    // Each part's "if" holds on its own: it is listed, not merged.
    if (part.contains(std::string(ConditionsKey))) {
      for (const JsonDocument& condition : part[std::string(ConditionsKey)])
        schema[std::string(ConditionsKey)].push_back(condition);
      part.erase(std::string(ConditionsKey));
    }
    if (part.contains("if")) {
      JsonDocument condition = {{"at", partAt}};
      for (const char* key : {"if", "then", "else"})
        if (part.contains(key)) {
          condition[key] = part[key];
          part.erase(key);
        }
      schema[std::string(ConditionsKey)].push_back(std::move(condition));
    }
    MergeInto(schema, part, where);
  }
  return schema;
}

// One part of an "allOf" added to the others: properties side by side (one
// that two parts describe gets both descriptions, as an "allOf" of its
// own), the required names of both; a check both make must be the same.
// An annotation (a title, a description) stays as the first gave it.
void SchemaDocument::MergeInto(JsonDocument& into, const JsonDocument& part, const std::string& where) const {
  for (const auto& [key, value] : part.items()) {
    if (!into.contains(key)) {
      into[key] = value;
    } else if (into[key] == value) {
    } else if (key == "properties" && into[key].is_object() && value.is_object()) {
      for (const auto& [name, member] : value.items()) {
        JsonDocument& properties = into[key];
        if (!properties.contains(name))
          properties[name] = member;
        else if (properties[name] != member)
          properties[name] = JsonDocument{{"allOf", JsonDocument::array({properties[name], member})}};
      }
    } else if (key == "required" && into[key].is_array() && value.is_array()) {
      for (const JsonDocument& name : value)
        if (std::find(into[key].begin(), into[key].end(), name) == into[key].end()) into[key].push_back(name);
    } else if (ChecksValues(key)) {
      NotBuilt(Printf(_("\"allOf\" whose parts differ in %s"), key.c_str()), where);
    }
  }
}

JsonDocument SchemaDocument::Followed(const JsonDocument& schema, const std::string& where) const {
  JsonDocument merged = schema;
  std::vector<std::string> followed;
  while (merged.contains("$ref")) {
    const JsonDocument reference = merged["$ref"];
    if (!reference.is_string()) Fail(_("$ref must be a text"), where);
    const std::string target = reference.get<std::string>();
    if (std::find(followed.begin(), followed.end(), target) != followed.end())
      Fail(Printf(_("$ref \"%s\" leads back to itself"), target.c_str()), where);
    followed.push_back(target);
    // Another document (the meta-schema, another site) is never fetched.
    if (!target.starts_with("#/") && target != "#") NotBuilt(Printf("$ref \"%s\"", target.c_str()), where);
    const JsonDocument* found = nullptr;
    {
      try {
        const JsonDocument::json_pointer pointer(Unescaped(target.substr(1)));
        if (root_.contains(pointer)) found = &root_.at(pointer);
      } catch (const nlohmann::json::exception&) {
      }
    }
    if (!found || !(found->is_object() || found->is_boolean()))
      Fail(Printf(_("$ref \"%s\" does not resolve"), target.c_str()), where);
    // A reference may point anywhere in the document: what it finds must be
    // a schema of known keywords too.
    CheckKeywords(*found, "#" + Unescaped(target.substr(1)));
    if (found->is_boolean()) NotBuilt(_("a schema of true or false"), where);
    JsonDocument next = *found;
    for (const auto& [key, value] : merged.items()) {
      if (key == "$ref") continue;
      if (next.contains(key) && next[key] != value && Among(key, Checks))
        NotBuilt(Printf(_("%s beside $ref \"%s\" and in it"), key.c_str(), target.c_str()), where);
      next[key] = value;
    }
    merged = std::move(next);
  }
  return merged;
}

bool ChecksValues(std::string_view keyword) {
  return Among(keyword, Checks) || Among(keyword, NotYetChecked) || Among(keyword, CheckedBeforeSending);
}

std::string FormText(const JsonDocument& value) {
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

}  // namespace formsnare
