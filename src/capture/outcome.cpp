/*
 * Builds the value that a run's result is rendered from. A navigation goes through
 * SubmissionOutcome, which trims the body, takes the query from the URL, settles both encodings
 * and only then looks for a cancel entry; every other ending gets just a kind and an address.
 * LegacyEncodedTexts afterwards lists what still needs decoding, told apart by the same key that
 * files the decoded answers.
 */
#include "capture/outcome.h"

#include <set>

namespace formsnare {

namespace {

// `upper` must already be in upper case: only `text` is folded, and only a to z.
bool EqualsAsciiUpper(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<SentPair> CancelEntry(const Outcome& outcome) {
  std::optional<SentPair> cancel;
  std::vector<std::string_view> seen;  // names like _ACTION_ met so far: a few at most
  outcome.ForEachPair([&](std::string_view name, std::string_view value) {
    if (cancel || !EqualsAsciiUpper(name, "_ACTION_")) return;
    // Names are compared exactly here, though matched in any case above: with _ACTION_=OK and then
    // _action_=CANCEL, the second is a new name whose first value cancels.
    for (std::string_view earlier : seen)
      if (earlier == name) return;
    seen.push_back(name);
    if (EqualsAsciiUpper(value, "CANCEL")) cancel = SentPair(name, value);
  });
  return cancel;
}

Outcome SubmissionOutcome(std::string url, std::string body, Methods methods, std::string encoding,
                          std::string queryEncoding) {
  Outcome outcome;
  outcome.kind = Outcome::Kind::Submitted;
  body.resize(BodyText(body).size());
  outcome.body = std::move(body);
  // The query is read before the URL is moved away; likewise the fallback below copies `encoding`
  // before it is moved.
  outcome.query = QueryText(url);
  outcome.url = std::move(url);
  outcome.queryEncoding = queryEncoding.empty() ? encoding : std::move(queryEncoding);
  outcome.encoding = std::move(encoding);
  outcome.methods = methods;
  // This comes last because the search reads the body, query and methods set above.
  if (CancelEntry(outcome)) outcome.kind = Outcome::Kind::Cancelled;
  return outcome;
}

Outcome UnsubmittedOutcome(Outcome::Kind kind, std::string url) {
  Outcome outcome;
  outcome.kind = kind;
  outcome.url = std::move(url);
  return outcome;
}

std::string EngineDecodedKey(std::string_view encoding, std::string_view text) {
  std::string key(encoding);
  key += '\n';
  key += text;
  return key;
}

std::vector<std::pair<std::string, std::string>> LegacyEncodedTexts(const Outcome& outcome) {
  std::vector<std::pair<std::string, std::string>> texts;
  std::set<std::string> seen;
  auto add = [&](std::string_view part, const std::string& encoding) {
    if (IsUtf8Label(encoding)) return;
    ForEachEntry(part, [&](std::string_view name, std::string_view value) {
      // The key includes the encoding, so the same bytes sent in two encodings are listed twice.
      for (std::string_view text : {name, value})
        if (seen.insert(EngineDecodedKey(encoding, text)).second) texts.emplace_back(text, encoding);
    });
  };
  ForEachSubmittedPart(outcome.body, outcome.query, outcome.methods, [&](std::string_view part, bool isQuery) {
    add(part, isQuery && !outcome.queryEncoding.empty() ? outcome.queryEncoding : outcome.encoding);
  });
  return texts;
}

}  // namespace formsnare
