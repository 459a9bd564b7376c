/*
 * Turns a reference's absolute URI into a document read from the schema's folder. The constructor
 * fixes that folder and two URI prefixes that stand for it, the file's own and the one from the
 * root's id. Read strips whichever prefix matches, decodes the rest to a file name, and checks
 * place, kind and size before parsing. If the constructor gives up early, the folder stays empty
 * and Read yields nothing.
 */
#include "form/schema_folder.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <glib.h>

namespace formsnare {

std::string UriFolder(const std::string& uri) {
  const size_t end = uri.find_first_of("?#");
  const size_t slash = uri.rfind('/', end == std::string::npos ? std::string::npos : end);
  return slash == std::string::npos ? std::string() : uri.substr(0, slash + 1);
}

namespace {

constexpr std::uintmax_t MostDocumentBytes = 16 << 20;

// The root's own "$id" (draft 4's "id"), made absolute against its file.
std::string RootId(const JsonDocument& root, const std::string& fileUri) {
  if (!root.is_object()) return {};
  for (const char* key : {"$id", "id"}) {
    if (!root.contains(key) || !root[key].is_string()) continue;
    g_autofree char* absolute = g_uri_resolve_relative(fileUri.c_str(), root[key].get_ref<const std::string&>().c_str(),
                                                       G_URI_FLAGS_NONE, nullptr);
    // An id that does not resolve falls through to the next key, so "id" is still tried after a
    // bad "$id".
    if (absolute) return absolute;
  }
  return {};
}

}  // namespace

SchemaFolder::SchemaFolder(const std::string& schemaFile, const JsonDocument& root) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(schemaFile, error).lexically_normal();
  if (error) return;
  g_autofree char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (!uri) return;
  folder_ = path.parent_path();
  fileUri_ = uri;
  fileUriFolder_ = UriFolder(fileUri_);
  const std::string id = RootId(root, fileUri_);
  // (An "$id" that is a file's own URI elsewhere names no folder of this one.)
  if (!id.starts_with("file:")) idFolder_ = UriFolder(id);
}

std::optional<JsonDocument> SchemaFolder::Read(const std::string& uri) const {
  if (folder_.empty() || uri.find_first_of("?#") != std::string::npos) return std::nullopt;
  std::string relative;
  if (!fileUriFolder_.empty() && uri.starts_with(fileUriFolder_))
    relative = uri.substr(fileUriFolder_.size());
  else if (!idFolder_.empty() && uri.starts_with(idFolder_))
    relative = uri.substr(idFolder_.size());
  else
    return std::nullopt;
  // Decoded before the path is checked, so an escaped "%2e%2e/" is judged as the "../" it stands
  // for.
  g_autofree char* name = g_uri_unescape_string(relative.c_str(), nullptr);
  if (!name || !*name) return std::nullopt;
  const std::filesystem::path path = (folder_ / name).lexically_normal();
  // Only what lies inside the folder ("../x.json" does not).
  const auto [end, inside] = std::mismatch(folder_.begin(), folder_.end(), path.begin(), path.end());
  // The comparison goes by whole path components, so "/home/ada/form2" is not inside
  // "/home/ada/form". The second test refuses the folder itself.
  if (end != folder_.end() || inside == path.end()) return std::nullopt;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  // (As large as the schema itself may be.)
  const auto size = std::filesystem::file_size(path, error);
  if (error || size > MostDocumentBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return ReadJsonDocument(text.str(), path.string());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace formsnare
