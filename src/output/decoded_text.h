// The submitted texts decoded, as the results that give text (not the
// URL-encoded bytes) read them.
#pragma once

#include <string>
#include <string_view>

#include "capture/outcome.h"

namespace formsnare {

// A form text decoded: "+" is a blank, %XX a byte, and the bytes read in
// `encoding` (a WHATWG or iconv label). `exact` is false when some bytes are
// not valid in that encoding; each such byte then reads as U+FFFD.
struct DecodedText {
  std::string text;  // UTF-8
  bool exact = true;
};
DecodedText DecodeFormText(std::string_view sent, std::string_view encoding);

// A sent text of the outcome as the engine's decoder read it, when it did;
// else as DecodeFormText reads it.
DecodedText DecodedSent(const Outcome& outcome, std::string_view sent, std::string_view encoding);

// A text as the user typed it: each line break one LF, where a form sends
// CR LF.
std::string WithLineFeeds(std::string_view text);

// Any bytes as valid UTF-8 (each invalid sequence a U+FFFD): a URL as the
// caller gave it may hold any bytes.
std::string ValidUtf8(std::string_view text);

// Calls `take(name, value, encoding)` for each entry of the parts of the
// submission that its methods mode selects, in its order, as the web's
// URL-encoded parser reads them (see ForEachEntry), with the encoding that
// part was sent in: the body in the form's, the query in its own.
template <class Take>
void ForEachSentEntry(const Outcome& outcome, Take take) {
  const std::string_view queryEncoding = outcome.queryEncoding.empty() ? outcome.encoding : outcome.queryEncoding;
  ForEachSubmittedPart(outcome.body, outcome.query, outcome.methods, [&](std::string_view part, bool isQuery) {
    const std::string_view encoding = isQuery ? queryEncoding : std::string_view(outcome.encoding);
    ForEachEntry(part, [&](std::string_view name, std::string_view value) { take(name, value, encoding); });
  });
}

}  // namespace formsnare
