// JSON pointers (RFC 6901) as the schema's reader and the validator write
// them: a member's name as one reference token.
#pragma once

#include <string>
#include <string_view>

namespace formsnare {

// A member's place in a JSON pointer: "~" and "/" escaped.
std::string PointerPart(std::string_view key);

}  // namespace formsnare
