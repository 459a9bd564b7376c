// The schemas a validation may reach, found by their URIs: the document's
// own resources (each "$id"), its anchors ("$anchor", "$dynamicAnchor"),
// the standard's meta-schemas, which are part of the program, and other
// documents, which a loader the caller gives may read (a file beside the
// schema). Nothing is ever fetched from the network. Each subschema is
// known with the base URI its references resolve against, the draft its
// keywords are read in and the vocabularies its meta-schema turns on.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace formsnare {

// How a subschema's keywords are read.
struct SchemaReading {
  // Drafts 7 and before: "$ref" stands alone, ignoring its siblings.
  bool refAlone = false;
  // Drafts 4 and before: "id" names the resource; "exclusiveMaximum" and
  // "exclusiveMinimum" are true or false beside "maximum" and "minimum".
  bool olderIds = false;
  // The vocabularies in use (a meta-schema of the caller's may leave out some).
  bool applicators = true;
  bool validation = true;
  bool unevaluated = true;
};

class SchemaResources {
 public:
  // A document at an absolute URI (without a fragment), or nothing.
  using Loader = std::function<std::optional<nlohmann::ordered_json>(const std::string& uri)>;

  explicit SchemaResources(Loader loader = {});
  SchemaResources(const SchemaResources&) = delete;
  SchemaResources& operator=(const SchemaResources&) = delete;

  // Adds a document known as `uri` and indexes what it holds; returns its
  // copy, which lives as long as this object.
  const nlohmann::ordered_json& Add(const std::string& uri, nlohmann::ordered_json document);

  // The schema a reference resolved to an absolute URI names ("...#/$defs/a",
  // "...#anchor"), loading its document when it is not known yet; nullptr
  // when there is none.
  const nlohmann::ordered_json* Find(const std::string& uri);
  // The schema of `name`'s "$dynamicAnchor" in the resource `uri`, or nullptr.
  const nlohmann::ordered_json* DynamicAnchor(const std::string& uri, const std::string& name) const;

  // The base URI of a subschema of a document added here (its resource's
  // URI), and how its keywords are read.
  const std::string& BaseOf(const nlohmann::ordered_json& schema) const;
  const SchemaReading& ReadingOf(const nlohmann::ordered_json& schema) const;

  // `reference` resolved against `base` (RFC 3986).
  static std::string Resolve(const std::string& base, const std::string& reference);

 private:
  struct Place {
    std::string base;
    SchemaReading reading;
  };
  void Index(const nlohmann::ordered_json& schema, std::string base, SchemaReading reading);
  void IndexBelow(const nlohmann::ordered_json& schema, const std::string& base, const SchemaReading& reading);
  SchemaReading ReadingFor(const nlohmann::ordered_json& schema, SchemaReading around);
  const nlohmann::ordered_json* Document(const std::string& uri);

  Loader loader_;
  std::deque<nlohmann::ordered_json> documents_;                    // stable addresses
  std::map<std::string, const nlohmann::ordered_json*> resources_;  // URI without fragment
  std::map<std::string, const nlohmann::ordered_json*> anchors_;    // URI#name
  std::map<std::string, const nlohmann::ordered_json*> dynamicAnchors_;
  std::unordered_map<const nlohmann::ordered_json*, Place> places_;
  std::map<std::string, bool> loading_;  // documents asked of the loader
  Place unknown_;
};

}  // namespace formsnare
