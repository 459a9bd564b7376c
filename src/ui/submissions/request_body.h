// A form's request body, as the engine sent it, in the one form the results
// are made from: application/x-www-form-urlencoded.
#pragma once

#include <string>
#include <string_view>

namespace formsnare {

// The body of a request whose Content-Type is `contentType` as URL-encoded
// name=value pairs, in the same order and the same character encoding:
// - a URL-encoded body (or one without a type) is kept as it is;
// - multipart/form-data: each part is one pair; a file's part gives its
//   file name, not its content (as a URL-encoded form sends it). The engine
//   writes a quote and a line break in a name or file name as %22, %0D and
//   %0A; these are read back as the characters;
// - text/plain: each line is one pair, split at its first "="; a line
//   without "=" continues the value before it (a value with a line break).
// The bytes are encoded as a URL-encoded form encodes them: letters, digits
// and "*-._" as they are, a blank as "+", every other byte as %XX.
std::string UrlEncodedBody(std::string_view contentType, std::string body);

}  // namespace formsnare
