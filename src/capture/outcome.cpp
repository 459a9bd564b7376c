#include "capture/outcome.h"

namespace {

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

bool IsCancelEntry(std::string_view name, std::string_view value) {
  return EqualsAsciiUpper(name, "_ACTION_") && EqualsAsciiUpper(value, "CANCEL");
}

Outcome SubmissionOutcome(std::string url, std::string body, Methods methods, std::string encoding) {
  Outcome outcome;
  outcome.kind = Outcome::Kind::Submitted;
  body.resize(BodyText(body).size());
  outcome.body = std::move(body);
  outcome.query = QueryText(url);
  outcome.url = std::move(url);
  outcome.encoding = std::move(encoding);
  outcome.methods = methods;
  for (const auto& [name, value] : outcome.Pairs())
    if (IsCancelEntry(name, value)) outcome.kind = Outcome::Kind::Cancelled;
  return outcome;
}

Outcome UnsubmittedOutcome(Outcome::Kind kind, std::string url) {
  Outcome outcome;
  outcome.kind = kind;
  outcome.url = std::move(url);
  return outcome;
}
