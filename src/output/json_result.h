// The run's result as one JSON document (--json): every entry decoded, for
// callers that read JSON.
#pragma once

#include <string>
#include <string_view>

#include <vector>

#include "capture/outcome.h"
#include "output/typed_values.h"

namespace formsnare {

// Text as a JSON string, quotes included (RFC 8259; the text is UTF-8).
std::string JsonString(std::string_view utf8);

// The document: {"status", "url", "detail", "fields": [{"name", "value"}...],
// "program"}. Fields keep the order in which they were sent, repeated names
// as repeated entries, decoded in the encoding they were sent in. A field
// whose name or value is not exact also carries "name_sent" / "value_sent":
// the text as sent, every byte outside printable ASCII as %XX. "detail" (for
// error, closed and timeout) says what happened. With the form's expected
// values (--field), a submission also gives "values": each as its type says.
std::string RenderJson(const Outcome& outcome, const std::vector<ExpectedValue>& expected = {},
                       const nlohmann::ordered_json* started = nullptr);

}  // namespace formsnare
