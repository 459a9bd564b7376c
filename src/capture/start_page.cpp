#include "capture/start_page.h"

#include <glib.h>

std::string CurrentDirectoryUrl() {
  g_autofree char* folder = g_get_current_dir();
  g_autofree char* url = g_filename_to_uri(folder, nullptr, nullptr);
  std::string address = url ? url : "file:///";
  if (address.back() != '/') address += '/';
  return address;
}

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(g_ascii_tolower(c));
  return lower;
}

// The value after "charset" and "=" at `at`, without quotes; empty if none.
std::string CharsetValue(std::string_view text, size_t at) {
  at += 7;  // "charset"
  while (at < text.size() && g_ascii_isspace(text[at])) ++at;
  if (at >= text.size() || text[at] != '=') return {};
  ++at;
  while (at < text.size() && g_ascii_isspace(text[at])) ++at;
  if (at < text.size() && (text[at] == '"' || text[at] == '\'')) ++at;
  size_t end = at;
  while (end < text.size() && (g_ascii_isalnum(text[end]) || text[end] == '-' || text[end] == '_' ||
                               text[end] == ':' || text[end] == '.'))
    ++end;
  return std::string(text.substr(at, end - at));
}

}  // namespace

std::string DeclaredEncoding(std::string_view html) {
  if (html.substr(0, 3) == "\xEF\xBB\xBF") return "UTF-8";
  if (html.substr(0, 2) == "\xFE\xFF") return "UTF-16BE";
  if (html.substr(0, 2) == "\xFF\xFE") return "UTF-16LE";
  const std::string head = Lower(html.substr(0, 1024));
  for (size_t meta = head.find("<meta"); meta != std::string::npos; meta = head.find("<meta", meta + 5)) {
    size_t end = head.find('>', meta);
    std::string_view tag = std::string_view(head).substr(meta, end == std::string::npos ? std::string::npos : end - meta);
    size_t charset = tag.find("charset");
    if (charset == std::string_view::npos) continue;
    std::string value = CharsetValue(tag, charset);
    if (!value.empty()) return value;
  }
  return "UTF-8";
}
