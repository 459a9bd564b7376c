#include "capture/start_page.h"

#include <algorithm>
#include <vector>

#include <glib.h>

#include "system/ascii_text.h"

namespace formsnare {

std::string CurrentDirectoryUrl() {
  g_autofree char* folder = g_get_current_dir();
  g_autofree char* url = g_filename_to_uri(folder, nullptr, nullptr);
  std::string address = url ? url : "file:///";
  // Relative links resolve against everything up to the last slash: without one at the end, a page
  // in /home/me would look for its files in /home.
  if (address.back() != '/') address += '/';
  return address;
}

namespace {

// Fixed to these five characters, unlike isspace, which also takes the vertical tab and follows
// the locale.
bool IsSpace(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// The HTML standard's prescan of a byte stream, over the page's first 1024
// bytes: tags, comments and attribute values are stepped over as the
// parser would, so that a <meta> inside a comment, or "charset=" in another
// attribute, does not count.
class Prescan {
 public:
  // Holds a view, so the page's bytes must outlive the scan. A declaration cut off at the limit is
  // not found.
  explicit Prescan(std::string_view bytes) : bytes_(bytes.substr(0, 1024)) {}

  std::string Encoding() {
    while (at_ < bytes_.size()) {
      if (Ahead("<!--")) {
        // The search starts at the dashes of the opening itself, so "<!-->" is a whole comment:
        // the end is found at offset 2 and the scan goes on at 5.
        const size_t end = bytes_.find("-->", at_ + 2);
        if (end == std::string_view::npos) return {};
        at_ = end + 3;
      } else if (AheadLower("<meta") && at_ + 5 < bytes_.size() &&
                 (IsSpace(bytes_[at_ + 5]) || bytes_[at_ + 5] == '/')) {
        // Stops on the space or slash after the name, which Attribute skips. A tag such as
        // <metadata> fails the test above and is stepped over as an ordinary tag.
        at_ += 5;
        std::string found = Meta();
        if (!found.empty()) return found;
      } else if (bytes_[at_] == '<' && at_ + 1 < bytes_.size() &&
                 (g_ascii_isalpha(bytes_[at_ + 1]) ||
                  (bytes_[at_ + 1] == '/' && at_ + 2 < bytes_.size() && g_ascii_isalpha(bytes_[at_ + 2])))) {
        while (at_ < bytes_.size() && !IsSpace(bytes_[at_]) && bytes_[at_] != '>') ++at_;
        std::string name, value;
        // Reading the attributes one by one keeps a ">" inside a quoted value from ending the tag.
        while (Attribute(name, value)) {
        }
      } else if (Ahead("<!") || Ahead("</") || Ahead("<?")) {
        const size_t end = bytes_.find('>', at_);
        if (end == std::string_view::npos) return {};
        at_ = end + 1;
      } else {
        ++at_;
      }
    }
    return {};
  }

 private:
  // Near the end substr gives a shorter piece, which simply compares unequal.
  bool Ahead(std::string_view text) const { return bytes_.substr(at_, text.size()) == text; }
  bool AheadLower(std::string_view text) const { return AsciiLowercase(bytes_.substr(at_, text.size())) == text; }

  // One attribute of a tag; false at the tag's end.
  bool Attribute(std::string& name, std::string& value) {
    name.clear();
    value.clear();
    while (at_ < bytes_.size() && (IsSpace(bytes_[at_]) || bytes_[at_] == '/')) ++at_;
    if (at_ >= bytes_.size()) return false;
    if (bytes_[at_] == '>') {
      ++at_;
      return false;
    }
    for (;; ++at_) {
      if (at_ >= bytes_.size()) return false;
      const char c = bytes_[at_];
      // An "=" before any name character becomes part of the name.
      if (c == '=' && !name.empty()) break;
      if (IsSpace(c)) {
        while (at_ < bytes_.size() && IsSpace(bytes_[at_])) ++at_;
        if (at_ >= bytes_.size()) return false;
        // An attribute without a value: in "disabled name=a" the position is now on the "n", ready
        // for the next call.
        if (bytes_[at_] != '=') return true;
        break;
      }
      // The "/" or ">" is left unread, so that the next call steps over it or ends the tag there.
      if (c == '/' || c == '>') return true;
      name += g_ascii_tolower(c);
    }
    ++at_;  // the "="
    while (at_ < bytes_.size() && IsSpace(bytes_[at_])) ++at_;
    if (at_ >= bytes_.size()) return false;
    if (bytes_[at_] == '"' || bytes_[at_] == '\'') {
      const char quote = bytes_[at_++];
      const size_t end = bytes_.find(quote, at_);
      if (end == std::string_view::npos) return false;
      value = AsciiLowercase(bytes_.substr(at_, end - at_));
      at_ = end + 1;
      return true;
    }
    if (bytes_[at_] == '>') return true;
    while (at_ < bytes_.size() && !IsSpace(bytes_[at_]) && bytes_[at_] != '>') value += g_ascii_tolower(bytes_[at_++]);
    // An unquoted value that runs into the end of the bytes may be cut short, so it is not
    // reported: "charset=utf-" at the limit does not count.
    return at_ < bytes_.size();
  }

  // A <meta>'s attributes: its charset, or its Content-Type pragma's.
  std::string Meta() {
    bool gotPragma = false, needPragma = false, decided = false;
    std::string charset, name, value;
    std::vector<std::string> seen;
    while (Attribute(name, value)) {
      // Of a repeated attribute only the first counts.
      if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
      seen.push_back(name);
      if (name == "http-equiv" && value == "content-type") {
        gotPragma = true;
      } else if (name == "content" && !decided) {
        std::string fromContent = CharsetInContent(value);
        if (!fromContent.empty()) {
          charset = fromContent;
          needPragma = decided = true;
        }
      } else if (name == "charset") {
        // Overrides a charset taken from `content`, whichever of the two attributes comes first.
        charset = value;
        needPragma = false;
        decided = true;
      }
    }
    if (!decided || (needPragma && !gotPragma) || charset.empty()) return {};
    return charset;
  }

  // The standard's "extracting a character encoding from a meta element".
  static std::string CharsetInContent(std::string_view content) {
    for (size_t at = content.find("charset"); at != std::string_view::npos; at = content.find("charset", at)) {
      // Moving past the word lets the search go on when no "=" follows: in "charset charset=utf-8"
      // the second one is used.
      at += 7;
      size_t next = at;
      while (next < content.size() && IsSpace(content[next])) ++next;
      if (next >= content.size() || content[next] != '=') continue;
      ++next;
      while (next < content.size() && IsSpace(content[next])) ++next;
      if (next >= content.size()) return {};
      if (content[next] == '"' || content[next] == '\'') {
        const size_t end = content.find(content[next], next + 1);
        if (end == std::string_view::npos) return {};
        return std::string(content.substr(next + 1, end - next - 1));
      }
      // An unquoted label ends at a space or semicolon: "text/html; charset=utf-8; x" gives
      // "utf-8".
      size_t end = next;
      while (end < content.size() && !IsSpace(content[end]) && content[end] != ';') ++end;
      return std::string(content.substr(next, end - next));
    }
    return {};
  }

  std::string_view bytes_;
  size_t at_ = 0;
};

// What the prescan's label stands for: a page that says it is UTF-16 but
// reached the prescan is not (its bytes are ASCII-compatible).
std::string PrescanResult(std::string label) {
  while (!label.empty() && IsSpace(label.back())) label.pop_back();
  while (!label.empty() && IsSpace(label.front())) label.erase(0, 1);
  // These comparisons are exact; they work because Attribute has already put values in lower case.
  for (const char* utf16 : {"utf-16", "utf-16le", "utf-16be", "unicodefffe", "unicode", "ucs-2", "csunicode",
                            "iso-10646-ucs-2", "unicodefeff"})
    if (label == utf16) return "UTF-8";
  if (label == "x-user-defined") return "windows-1252";
  return label;
}

}  // namespace

// A byte order mark wins over whatever the markup declares.
std::string DeclaredEncoding(std::string_view html) {
  if (html.substr(0, 3) == "\xEF\xBB\xBF") return "UTF-8";
  if (html.substr(0, 2) == "\xFE\xFF") return "UTF-16BE";
  if (html.substr(0, 2) == "\xFF\xFE") return "UTF-16LE";
  std::string found = Prescan(html).Encoding();
  return found.empty() ? "UTF-8" : PrescanResult(std::move(found));
}

bool IsLocalPath(std::string_view address) {
  const std::string text(address);
  g_autofree char* scheme = g_uri_parse_scheme(text.c_str());
  return !scheme;
}

// A relative path is taken from the current directory, and the file need not exist. The result is
// empty when no URI can be made.
std::string FileUrl(std::string_view path) {
  const std::string text(path);
  g_autofree char* absolute = g_canonicalize_filename(text.c_str(), nullptr);
  g_autofree char* uri = g_filename_to_uri(absolute, nullptr, nullptr);
  return uri ? std::string(uri) : std::string();
}

std::string AddressToLoad(std::string_view address) {
  std::string text(address);
  // Only a path to an existing regular file is rewritten; "example.com" with no such file stays as
  // given.
  if (text.empty() || !IsLocalPath(text) || !g_file_test(text.c_str(), G_FILE_TEST_IS_REGULAR)) return text;
  const std::string uri = FileUrl(text);
  return uri.empty() ? text : uri;
}

std::string LocalPageFolder(std::string_view address, bool onStandardInput) {
  if (onStandardInput) {
    g_autofree char* current = g_get_current_dir();
    return current;
  }
  std::string url = AddressToLoad(address);
  url = url.substr(0, url.find_first_of("?#"));  // (GLib takes no query or fragment in a file's address)
  g_autofree char* file = g_filename_from_uri(url.c_str(), nullptr, nullptr);
  if (!file) return {};
  g_autofree char* folder = g_path_get_dirname(file);
  return folder;
}

std::optional<std::string> UnloadableAddress(std::string_view address) {
  const std::string text(address);
  // The length is passed so that a zero byte inside the address makes it invalid too.
  if (!g_utf8_validate_len(address.data(), address.size(), nullptr)) {
    // File names need not be UTF-8, so an existing file is still accepted. The zero byte is ruled
    // out first because c_str() would end there and test a shorter name.
    if (text.find('\0') == std::string::npos && g_file_test(text.c_str(), G_FILE_TEST_IS_REGULAR)) return std::nullopt;
    return "the address is not valid UTF-8 and names no file";
  }
  g_autofree char* scheme = g_uri_parse_scheme(text.c_str());
  // It passes whether or not the file exists.
  if (!scheme) return std::nullopt;  // a local file's path
  for (const char* shown : {"http", "https", "file", "data", "about"})
    if (g_ascii_strcasecmp(scheme, shown) == 0) return std::nullopt;
  // (A path whose first part looks like a scheme, such as "notes:v2.html",
  // is still a file's name when that file is there.)
  if (g_file_test(text.c_str(), G_FILE_TEST_IS_REGULAR)) return std::nullopt;
  return "the address shows no page: the browser engine loads pages from http:, https:, file:, data: and about: "
         "addresses, not from " +
         AsciiLowercase(scheme) + ":";
}

}  // namespace formsnare
