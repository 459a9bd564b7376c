#include "ui/submissions/request_body.h"

#include <optional>
#include <utility>
#include <vector>

#include <glib.h>

#include "system/ascii_text.h"

namespace formsnare {

namespace {

using Entry = std::pair<std::string, std::string>;

std::string Encoded(const std::vector<Entry>& entries) {
  std::string out;
  for (const auto& [name, value] : entries) {
    if (!out.empty()) out += '&';
    AppendFormUrlEncoded(out, name);
    out += '=';
    AppendFormUrlEncoded(out, value);
  }
  return out;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A parameter of a header value (`name=value` or `name="value"` after a
// ";"), unquoted; none when the header lacks it.
std::optional<std::string> Parameter(std::string_view header, std::string_view wanted) {
  size_t at = header.find(';');
  while (at != std::string_view::npos) {
    std::string_view rest = Trimmed(header.substr(at + 1));
    const size_t equals = rest.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string name = AsciiLowercase(Trimmed(rest.substr(0, equals)));
    rest = Trimmed(rest.substr(equals + 1));
    std::string value;
    if (!rest.empty() && rest.front() == '"') {
      const size_t close = rest.find('"', 1);
      value = rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
      at = close == std::string_view::npos ? close : rest.find(';', close);
      if (at != std::string_view::npos) at += header.size() - rest.size();
    } else {
      at = rest.find(';');
      value = Trimmed(rest.substr(0, at));
      if (at != std::string_view::npos) at += header.size() - rest.size();
    }
    if (name == wanted) return value;
  }
  return std::nullopt;
}

// The engine's escapes in a quoted name or file name, read back.
std::string Unescaped(std::string_view quoted) {
  std::string out;
  for (size_t i = 0; i < quoted.size(); ++i) {
    const std::string_view next = quoted.substr(i, 3);
    if (next == "%22")
      out += '"';
    else if (next == "%0D")
      out += '\r';
    else if (next == "%0A")
      out += '\n';
    else {
      out += quoted[i];
      continue;
    }
    i += 2;
  }
  return out;
}

std::vector<Entry> MultipartEntries(std::string_view body, const std::string& boundary) {
  std::vector<Entry> entries;
  const std::string delimiter = "--" + boundary;
  size_t at = body.find(delimiter);
  while (at != std::string_view::npos) {
    at += delimiter.size();
    if (body.substr(at, 2) != "\r\n") break;  // "--": the last one
    const size_t headersEnd = body.find("\r\n\r\n", at);
    if (headersEnd == std::string_view::npos) break;
    const std::string_view headers = body.substr(at + 2, headersEnd + 2 - (at + 2));
    const size_t contentStart = headersEnd + 4;
    const size_t next = body.find("\r\n" + delimiter, contentStart);
    if (next == std::string_view::npos) break;
    std::optional<std::string> name, filename;
    for (size_t line = 0; line < headers.size();) {
      const size_t end = headers.find("\r\n", line);
      const std::string_view header = headers.substr(line, end - line);
      if (AsciiLowercase(header.substr(0, 20)) == "content-disposition:") {
        name = Parameter(header, "name");
        filename = Parameter(header, "filename");
      }
      line = end == std::string_view::npos ? headers.size() : end + 2;
    }
    if (name) {
      entries.emplace_back(Unescaped(*name), filename ? Unescaped(*filename)
                                                      : std::string(body.substr(contentStart, next - contentStart)));
    }
    at = next + 2;
  }
  return entries;
}

std::vector<Entry> PlainTextEntries(std::string_view body) {
  std::vector<Entry> entries;
  while (!body.empty()) {
    const size_t end = body.find("\r\n");
    const std::string_view line = body.substr(0, end);
    body.remove_prefix(end == std::string_view::npos ? body.size() : end + 2);
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos && !entries.empty()) {
      entries.back().second += "\r\n";
      entries.back().second += line;
    } else if (equals == std::string_view::npos) {
      entries.emplace_back(std::string(line), std::string());
    } else {
      entries.emplace_back(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    }
  }
  return entries;
}

}  // namespace

std::string UrlEncodedBody(std::string_view contentType, std::string body) {
  const std::string type = AsciiLowercase(Trimmed(contentType.substr(0, contentType.find(';'))));
  if (type == "multipart/form-data") {
    const std::optional<std::string> boundary = Parameter(contentType, "boundary");
    return boundary ? Encoded(MultipartEntries(body, *boundary)) : std::string();
  }
  if (type == "text/plain") return Encoded(PlainTextEntries(body));
  return body;
}

}  // namespace formsnare
