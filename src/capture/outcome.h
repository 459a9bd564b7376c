// How a run ended: the one fact that its result is rendered from.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "capture/submission.h"

namespace formsnare {

// A sent text read by the engine's own decoder (the web's Encoding
// Standard): UTF-8, and whether it read without substituting anything.
struct EngineText {
  std::string text;
  bool exact = true;
};

struct Outcome {
  enum class Kind {
    Submitted,   // a form (or any navigation) was captured
    Cancelled,   // ... and its pairs hold the cancel entry
    Closed,      // the window went away before a capture
    Signalled,   // SIGTERM, SIGINT or SIGHUP asked the run to end
    TimedOut,    // --timeout passed before a capture
    LoadFailed,  // the page could not be loaded, or its engine process died
  };
  Kind kind = Kind::Closed;
  // Submitted, Cancelled: the navigation's target. LoadFailed: the page
  // that failed, as the caller named it. Else the page the caller gave.
  std::string url;
  // Submitted, Cancelled: what was sent, and the character encoding it was
  // sent in; which parts of it count, in which order.
  std::string body;   // up to its first zero byte
  std::string query;  // the target's query component
  std::string encoding;
  std::string queryEncoding;  // the query's: the page's, unless a form wrote it
  Methods methods = Methods::BodyThenQuery;
  // Texts of the pairs (as sent) that the engine has decoded, by their
  // encoding and the text: "encoding\ntext".
  std::map<std::string, EngineText> engineDecoded;
  // LoadFailed: why the page could not be loaded, as the engine tells it
  // (empty when it does not).
  std::string reason;
  // LoadFailed: what went wrong, when it is more than that the page could
  // not be loaded (the program could not open its window at all).
  std::string detail;

  // The pairs as sent, in the order the methods mode asks for (views into
  // this outcome); none without a submission.
  std::vector<SentPair> Pairs() const { return SubmittedPairs(body, query, methods); }
  // The same, one call of `take(name, value)` each, without a list.
  template <class Take>
  void ForEachPair(Take take) const {
    ForEachSubmittedPair(body, query, methods, take);
  }
};

// The texts of a submission's entries (names and values, as sent) that are
// in an encoding other than UTF-8, each with that encoding, once each.
std::vector<std::pair<std::string, std::string>> LegacyEncodedTexts(const Outcome& outcome);
// The key of a text in Outcome::engineDecoded.
std::string EngineDecodedKey(std::string_view encoding, std::string_view text);

// An outcome without a submission; `url`: the page the caller gave.
Outcome UnsubmittedOutcome(Outcome::Kind kind, std::string url);

// The outcome of a navigation to `url` that carried `body`: a submission, or
// a cancel when its pairs hold the cancel entry.
Outcome SubmissionOutcome(std::string url, std::string body, Methods methods, std::string encoding,
                          std::string queryEncoding = {});

// The submission's cancel entry, if it has one: the first name _ACTION_ (in
// any case) whose first value is CANCEL. A later value of a name does not
// count: it is a repeated value, as the formats number it.
std::optional<SentPair> CancelEntry(const Outcome& outcome);

}  // namespace formsnare
