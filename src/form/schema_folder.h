// The documents that lie beside a schema's file, which its references to
// other documents name ("base.json#/definitions/path"): the files in the
// schema's folder and below it, by their names (a link the user put there
// is followed), none named outside it ("../x.json"), none larger than the
// schema itself may be; nothing is ever fetched. A reference resolves against the schema's "$id" where it has
// one ("https://example.org/schemas/main.json"), so an address in that
// "$id"'s folder names the file of that name in the schema's own.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "form/schema_document.h"

namespace formsnare {

// A document at an absolute URI (without a fragment), or nothing.
using DocumentLoader = std::function<std::optional<JsonDocument>(const std::string& uri)>;

class SchemaFolder {
 public:
  // `schemaFile` as the caller named it; `root` the schema read from it.
  SchemaFolder(const std::string& schemaFile, const JsonDocument& root);

  // The schema file's own URI ("file:///home/ada/form/main.json").
  const std::string& FileUri() const { return fileUri_; }

  // The document a URI names in the folder, or nothing: not in the folder,
  // no such file, not JSON.
  std::optional<JsonDocument> Read(const std::string& uri) const;

  DocumentLoader Loader() const {
    return [folder = *this](const std::string& uri) { return folder.Read(uri); };
  }

 private:
  std::filesystem::path folder_;
  std::string fileUri_;
  std::string fileUriFolder_;  // "file:///home/ada/form/"
  std::string idFolder_;       // "https://example.org/schemas/", or empty
};

// The folder part of a URI, up to and with its last "/" ("" if none).
std::string UriFolder(const std::string& uri);

}  // namespace formsnare
