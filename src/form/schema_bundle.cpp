#include "form/schema_bundle.h"

#include <algorithm>
#include <array>
#include <deque>
#include <set>
#include <string_view>

#include <glib.h>

#include "system/json_pointer.h"

namespace formsnare {

namespace {

constexpr std::string_view Holder = "$beside";
// More documents than any schema splits itself into: a chain of
// references that keeps naming new files ends there.
constexpr size_t MostDocuments = 64;

// Keywords whose values are data, not schemas: a "$ref" member there is
// the data's own.
constexpr std::array<std::string_view, 5> DataKeywords{"const", "enum", "default", "examples", "example"};
// Keywords whose values map names (a property's, a definition's) to schemas.
constexpr std::array<std::string_view, 6> SchemaMaps{"properties",  "patternProperties", "$defs",
                                                     "definitions", "dependentSchemas",  "dependencies"};

// A JSON pointer's member name undone ("~1" is "/", "~0" is "~").
std::string MemberName(std::string_view part) {
  std::string name;
  for (size_t i = 0; i < part.size(); ++i) {
    if (part[i] == '~' && i + 1 < part.size() && (part[i + 1] == '0' || part[i + 1] == '1')) {
      name += part[i + 1] == '0' ? '~' : '/';
      ++i;
    } else {
      name += part[i];
    }
  }
  return name;
}

std::string Resolved(const std::string& base, const std::string& reference) {
  g_autofree char* absolute = g_uri_resolve_relative(base.c_str(), reference.c_str(), G_URI_FLAGS_NONE, nullptr);
  return absolute ? absolute : "";
}

// The base a document's references resolve against: its "$id" (draft 4's
// "id"), made absolute against where it was read, or that place itself.
std::string BaseOf(const JsonDocument& document, const std::string& uri) {
  if (document.is_object())
    for (const char* key : {"$id", "id"})
      if (document.contains(key) && document[key].is_string())
        if (std::string base = Resolved(uri, document[key].get<std::string>()); !base.empty())
          return base.substr(0, base.find('#'));
  return uri;
}

class Bundle {
 public:
  Bundle(JsonDocument& root, const std::string& fileUri, const DocumentLoader& read)
      : root_(root), read_(read), own_{fileUri, BaseOf(root, fileUri)} {}

  void Make() {
    Walk(root_, own_[1], "#");
    // (Each walk may copy in more documents, which the deque keeps in place.)
    for (size_t i = 0; i < copied_.size(); ++i) Walk(copied_[i].document, copied_[i].base, Pointer(copied_[i].uri));
    if (copied_.empty()) return;
    JsonDocument& holder = root_[Holder];
    for (Copied& copy : copied_) holder[copy.uri] = std::move(copy.document);
  }

 private:
  // (`names`: the object is a keyword's map of names to schemas, whose
  // names are no keywords.)
  void Walk(JsonDocument& schema, const std::string& base, const std::string& self, bool names = false) {
    if (schema.is_array()) {
      for (JsonDocument& item : schema) Walk(item, base, self);
      return;
    }
    if (!schema.is_object()) return;
    for (auto& [key, value] : schema.items()) {
      if (names) {
        Walk(value, base, self);
      } else if (std::find(DataKeywords.begin(), DataKeywords.end(), key) != DataKeywords.end()) {
        continue;
      } else if (key == "$ref" && value.is_string()) {
        value = Rewritten(value.get<std::string>(), base, self);
      } else {
        Walk(value, base, self, std::find(SchemaMaps.begin(), SchemaMaps.end(), key) != SchemaMaps.end());
      }
    }
  }

  std::string Rewritten(const std::string& reference, const std::string& base, const std::string& self) {
    // A pointer into the document it is in; an anchor's name ("#node") is
    // left as it is (the form does not look anchors up).
    if (reference == "#" || reference.starts_with("#/")) return self == "#" ? reference : self + reference.substr(1);
    if (reference.starts_with("#")) return reference;
    const std::string absolute = Resolved(base, reference);
    const size_t hash = absolute.find('#');
    const std::string uri = absolute.substr(0, hash);
    const std::string fragment = hash == std::string::npos ? "" : absolute.substr(hash + 1);
    // (An anchor's name is looked up in its document, which the form does not.)
    if (absolute.empty() || (!fragment.empty() && fragment[0] != '/')) return reference;
    if (uri == own_[0] || uri == own_[1]) return "#" + fragment;
    if (known_.contains(uri)) return Pointer(uri) + fragment;
    if (copied_.size() >= MostDocuments) return reference;
    std::optional<JsonDocument> document = read_ ? read_(uri) : std::nullopt;
    if (!document) return reference;
    const std::string documentBase = BaseOf(*document, uri);
    // Its own "$id" named it; here it is a part of this document.
    if (document->is_object()) {
      document->erase("$id");
      document->erase("id");
    }
    known_.insert(uri);
    copied_.push_back({uri, documentBase, std::move(*document)});
    return Pointer(uri) + fragment;
  }

  // "#/$beside/KEY", escaped for a JSON pointer and for a URI's fragment.
  static std::string Pointer(const std::string& key) {
    std::string pointer = "#/" + std::string(Holder) + "/";
    for (char c : PointerPart(key)) pointer += c == '%' ? std::string("%25") : std::string(1, c);
    return pointer;
  }

  JsonDocument& root_;
  const DocumentLoader& read_;
  std::array<std::string, 2> own_;  // the schema's file, and its base
  struct Copied {
    std::string uri, base;
    JsonDocument document;
  };
  std::deque<Copied> copied_;
  std::set<std::string> known_;  // the URIs of those copied
};

}  // namespace

JsonDocument WithDocumentsBeside(JsonDocument root, const std::string& fileUri, const DocumentLoader& read) {
  // (A schema that has the member already keeps its references as they are.)
  if (!root.is_object() || root.contains(Holder)) return root;
  Bundle(root, fileUri, read).Make();
  return root;
}

std::string PlaceAsWritten(const std::string& where) {
  const std::string prefix = "#/" + std::string(Holder) + "/";
  if (!where.starts_with(prefix)) return where;
  const size_t end = where.find('/', prefix.size());
  const std::string key = MemberName(where.substr(prefix.size(), end - prefix.size()));
  return key + "#" + (end == std::string::npos ? "" : where.substr(end));
}

}  // namespace formsnare
