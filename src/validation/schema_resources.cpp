/*
 * Keeps JSON Schema documents and finds the schema a URI names. Add stores a document and Index
 * walks down it, noting resources, anchors and, for each schema reached, its base URI and reading;
 * Find then goes through Document, which may call the loader and Add, to an anchor or a JSON
 * pointer's target. The tables hold addresses of nodes inside the stored documents, so these must
 * not be changed or moved once added. Meta-schemas are added on construction, before any document
 * of the caller's, because ReadingFor looks up the one a "$schema" names.
 */
#include "validation/schema_resources.h"

#include <array>
#include <charconv>
#include <string_view>

#include <glib.h>

#include "validation/metaschemas.h"

namespace formsnare {

using Json = nlohmann::ordered_json;

namespace {

// The parts of a URI: before the fragment, and the fragment (without "#").
std::pair<std::string, std::string> Split(const std::string& uri) {
  // "a" and "a#" both give an empty fragment, which Find takes as the whole document.
  const size_t hash = uri.find('#');
  if (hash == std::string::npos) return {uri, {}};
  return {uri.substr(0, hash), uri.substr(hash + 1)};
}

// The keywords whose value is a schema, a list of schemas, or an object of
// them, and so may hold resources and anchors.
constexpr std::array<std::string_view, 12> OneSchema{
    "items", "additionalItems",  "additionalProperties",  "contains",     "propertyNames", "not", "if", "then",
    "else",  "unevaluatedItems", "unevaluatedProperties", "contentSchema"};
// "items" is in two tables, as it may be one schema or a list; IndexBelow tells them apart by the
// value's type.
constexpr std::array<std::string_view, 5> SchemaLists{"allOf", "anyOf", "oneOf", "prefixItems", "items"};
constexpr std::array<std::string_view, 6> SchemaMaps{"properties",  "patternProperties", "$defs",
                                                     "definitions", "dependentSchemas",  "dependencies"};

bool IsSchema(const Json& value) { return value.is_object() || value.is_boolean(); }

// A JSON pointer's target within `document` ("/$defs/a~1b/0"), or nullptr.
const Json* AtPointer(const Json& document, const std::string& pointer) {
  // An empty pointer names the document itself. "/$defs/a~1b/0" goes to the member "$defs", then
  // to "a/b", then to index 0 or a member named "0", as the value there is an array or an object.
  const Json* at = &document;
  size_t start = 0;
  while (start < pointer.size()) {
    if (pointer[start] != '/') return nullptr;
    const size_t end = std::min(pointer.find('/', start + 1), pointer.size());
    std::string token;
    for (size_t i = start + 1; i < end; ++i) {
      // Escapes are undone in a single pass, so "~01" becomes "~1" and not "/".
      if (pointer[i] == '~' && i + 1 < end && (pointer[i + 1] == '0' || pointer[i + 1] == '1')) {
        token += pointer[++i] == '0' ? '~' : '/';
      } else {
        token += pointer[i];
      }
    }
    if (at->is_object()) {
      const auto found = at->find(token);
      if (found == at->end()) return nullptr;
      at = &*found;
    } else if (at->is_array()) {
      size_t index = 0;
      // The whole token must be a number: "1x" stops early, "-1" does not read as unsigned, and a
      // number too large for size_t gives an error.
      const auto [read, error] = std::from_chars(token.data(), token.data() + token.size(), index);
      if (token.empty() || error != std::errc() || read != token.data() + token.size() || index >= at->size())
        return nullptr;
      at = &(*at)[index];
    } else {
      return nullptr;
    }
    start = end;
  }
  return at;
}

}  // namespace

SchemaResources::SchemaResources(Loader loader) : loader_(std::move(loader)) {
  const Json metaSchemas = Json::parse(MetaSchemas);
  for (const auto& [uri, schema] : metaSchemas.items()) Add(uri, schema);
}

std::string SchemaResources::Resolve(const std::string& base, const std::string& reference) {
  // With no base, or when GLib cannot resolve the pair, the reference is used as it stands.
  // Percent escapes stay in the result, and Find undoes them in a pointer.
  if (base.empty()) return reference;
  g_autoptr(GError) error = nullptr;
  g_autofree char* resolved = g_uri_resolve_relative(base.c_str(), reference.c_str(), G_URI_FLAGS_ENCODED, &error);
  return resolved ? std::string(resolved) : reference;
}

const Json& SchemaResources::Add(const std::string& uri, Json document) {
  const std::string where = Split(uri).first;
  // A deque does not move its elements when it grows at the end, so pointers into earlier
  // documents stay good.
  documents_.push_back(std::move(document));
  const Json& added = documents_.back();
  // This comes before Index, so that a document whose "$schema" names itself finds itself instead
  // of asking the loader.
  resources_[where] = &added;
  // No "$schema": the older "id" when it names the document and "$id" does not.
  SchemaReading reading;
  reading.olderIds = added.is_object() && !added.contains("$schema") && !added.contains("$id") &&
                     added.contains("id") && added["id"].is_string();
  Index(added, where, reading);
  return added;
}

SchemaReading SchemaResources::ReadingFor(const Json& schema, SchemaReading around) {
  // A schema without "$schema" is read as the one around it. One that has it starts from the
  // defaults, not from its surroundings: "draft-07" sets only refAlone, "draft-04" sets olderIds
  // too.
  const auto dialect = schema.find("$schema");
  if (dialect == schema.end() || !dialect->is_string()) return around;
  const std::string name = dialect->get<std::string>();
  SchemaReading reading;
  const bool draft4 = name.find("draft-04") != std::string::npos || name.find("draft-03") != std::string::npos;
  reading.olderIds = draft4;
  reading.refAlone = draft4 || name.find("draft-06") != std::string::npos || name.find("draft-07") != std::string::npos;
  // The meta-schema says which vocabularies it uses; one the program does
  // not have says nothing of them.
  const Json* meta = Find(Split(name).first);
  if (meta && meta->is_object() && meta->contains("$vocabulary") && (*meta)["$vocabulary"].is_object()) {
    const Json& vocabularies = (*meta)["$vocabulary"];
    // A vocabulary counts as used when it is listed, whether its value is true or false.
    const auto uses = [&](std::string_view suffix) {
      for (const auto& [vocabulary, required] : vocabularies.items())
        if (vocabulary.ends_with(suffix)) return true;
      return false;
    };
    reading.applicators = uses("/vocab/applicator");
    reading.validation = uses("/vocab/validation");
    reading.unevaluated = uses("/vocab/unevaluated");
  }
  return reading;
}

void SchemaResources::Index(const Json& schema, std::string base, SchemaReading reading) {
  if (!schema.is_object()) {
    places_.try_emplace(&schema, Place{base, reading});
    return;
  }
  // The reading comes first, since it decides whether "id" or "$id" names the resource.
  reading = ReadingFor(schema, reading);
  // Before draft 2019-09 a "$ref" ignores the keywords beside it, "$id" too.
  const bool alone = reading.refAlone && schema.contains("$ref");
  const auto id = schema.find(reading.olderIds ? "id" : "$id");
  if (!alone && id != schema.end() && id->is_string()) {
    const std::string named = id->get<std::string>();
    if (named.starts_with('#')) {
      anchors_[base + named] = &schema;  // an older draft's anchor
    } else {
      // Under a base ending in "forms/a.json", the name "b.json" makes the new base end in
      // "forms/b.json", for this schema and those below it. The first schema registered under a
      // URI keeps it.
      base = Split(Resolve(base, named)).first;
      resources_.try_emplace(base, &schema);
    }
  }
  // The place is written after the base may have changed, so a schema with its own "$id" is known
  // by that URI and not by its parent's.
  places_[&schema] = Place{base, reading};
  for (const char* keyword : {"$anchor", "$dynamicAnchor"}) {
    const auto anchor = schema.find(keyword);
    if (anchor == schema.end() || !anchor->is_string()) continue;
    const std::string key = base + "#" + anchor->get<std::string>();
    anchors_.try_emplace(key, &schema);
    // A dynamic anchor is in both tables: a plain "$ref" can reach it by name, and "$dynamicRef"
    // can tell it from an ordinary anchor.
    if (std::string_view(keyword) == "$dynamicAnchor") dynamicAnchors_.try_emplace(key, &schema);
  }
  IndexBelow(schema, base, reading);
}

// Only keywords known to hold schemas are followed, so an "$id" inside the data of a "const" or
// "enum" does not name a resource. Lists of names under "dependencies" are passed over by
// IsSchema.
void SchemaResources::IndexBelow(const Json& schema, const std::string& base, const SchemaReading& reading) {
  for (const auto& [name, value] : schema.items()) {
    const std::string_view keyword = name;
    const auto among = [keyword](const auto& words) {
      for (std::string_view word : words)
        if (word == keyword) return true;
      return false;
    };
    if (among(OneSchema) && IsSchema(value)) {
      Index(value, base, reading);
    } else if (among(SchemaLists) && value.is_array()) {
      for (const Json& item : value)
        if (IsSchema(item)) Index(item, base, reading);
    } else if (among(SchemaMaps) && value.is_object()) {
      for (const auto& [member, item] : value.items())
        if (IsSchema(item)) Index(item, base, reading);
    }
  }
}

const Json* SchemaResources::Document(const std::string& uri) {
  const auto known = resources_.find(uri);
  if (known != resources_.end()) return known->second;
  // The mark is set before the loader runs and never cleared, so a document that could not be
  // loaded is not asked for again.
  if (!loader_ || loading_[uri]) return nullptr;
  loading_[uri] = true;
  std::optional<Json> loaded = loader_(uri);
  if (!loaded) return nullptr;
  return &Add(uri, std::move(*loaded));
}

const Json* SchemaResources::Find(const std::string& uri) {
  const auto [where, fragment] = Split(uri);
  const Json* document = Document(where);
  if (!document) return nullptr;
  if (fragment.empty()) return document;
  // A fragment that starts with "/" is a pointer; any other is an anchor's name, under the key
  // Index built from base, "#" and name.
  if (fragment[0] != '/') {
    const auto anchor = anchors_.find(where + "#" + fragment);
    return anchor == anchors_.end() ? nullptr : anchor->second;
  }
  g_autofree char* pointer = g_uri_unescape_string(fragment.c_str(), nullptr);
  if (!pointer) return nullptr;
  const Json* target = AtPointer(*document, pointer);
  // A place no keyword of a schema leads to (a pointer into a vendor's
  // keyword): read as its resource is.
  if (target && !places_.contains(target)) Index(*target, BaseOf(*document), ReadingOf(*document));
  return target;
}

const Json* SchemaResources::DynamicAnchor(const std::string& uri, const std::string& name) const {
  const auto found = dynamicAnchors_.find(uri + "#" + name);
  return found == dynamicAnchors_.end() ? nullptr : found->second;
}

// A schema that was not indexed gets the empty base of unknown_. The reference returned outlives
// later indexing, because an unordered_map keeps its elements in place when it grows.
const std::string& SchemaResources::BaseOf(const Json& schema) const {
  const auto found = places_.find(&schema);
  return found == places_.end() ? unknown_.base : found->second.base;
}

const SchemaReading& SchemaResources::ReadingOf(const Json& schema) const {
  const auto found = places_.find(&schema);
  return found == places_.end() ? unknown_.reading : found->second.reading;
}

}  // namespace formsnare
