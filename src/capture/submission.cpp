/*
 * Takes the body and query texts out of a submission and lists their pairs, leaving the splitting
 * to the header's templates.
 */
#include "capture/submission.h"

#include <glib.h>

#include "system/ascii_text.h"

namespace formsnare {

std::string_view BodyText(std::string_view body) { return body.substr(0, body.find('\0')); }

std::string QueryText(std::string_view url) {
  std::string text(url);
  g_autofree char* query = nullptr;
  // As sent: nothing decoded, and a URL with odd bytes still parses.
  if (!g_uri_split(text.c_str(), GUriFlags(G_URI_FLAGS_ENCODED | G_URI_FLAGS_PARSE_RELAXED), nullptr, nullptr, nullptr,
                   nullptr, nullptr, &query, nullptr, nullptr))
    return {};
  // The query is null when the URL has no "?", and a string must not be built from null.
  return query ? query : "";
}

// The pairs point into both texts, so a query from QueryText must be kept in a variable while they
// are used.
std::vector<SentPair> SubmittedPairs(std::string_view body, std::string_view query, Methods methods) {
  std::vector<SentPair> pairs;
  ForEachSubmittedPair(body, query, methods,
                       [&pairs](std::string_view name, std::string_view value) { pairs.emplace_back(name, value); });
  return pairs;
}

bool IsUtf8Label(std::string_view encoding) {
  const std::string label = AsciiLowercase(encoding);
  return label.empty() || label == "utf-8" || label == "utf8" || label == "unicode-1-1-utf-8";
}

}  // namespace formsnare
