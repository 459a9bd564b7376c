#include "output/typed_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "output/decoded_text.h"

namespace formsnare {

nlohmann::ordered_json NumberValue(const std::string& text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  int64_t whole = 0;
  if (auto [at, error] = std::from_chars(begin, end, whole); error == std::errc() && at == end) return whole;
  uint64_t large = 0;
  if (auto [at, error] = std::from_chars(begin, end, large); error == std::errc() && at == end) return large;
  double real = 0;
  auto [at, error] = std::from_chars(begin, end, real);
  // Too small for a double ("1e-400"): the browser reads it as 0 too.
  if (error == std::errc::result_out_of_range && at == end && text.find_first_of("eE") != std::string::npos &&
      text.find('-', text.find_first_of("eE")) != std::string::npos)
    return 0;
  if (error != std::errc() || at != end || !std::isfinite(real)) return text;
  // "1.0" and "1e3" are integers too; a whole number beyond 64 bits stays a
  // double (JSON readers hold no more).
  if (std::trunc(real) == real && std::fabs(real) < 9.2e18) return static_cast<int64_t>(real);
  return real;
}

namespace {

// One value the form sent as the kind says; null when it is left out.
nlohmann::ordered_json Scalar(const std::string& text, ValueKind kind) {
  if (text.empty()) return nullptr;
  if (kind == ValueKind::Number) return NumberValue(text);
  if (kind == ValueKind::Truth && (text == "true" || text == "false")) return text == "true";
  // (Sent unchecked, by a button that skips the checks: kept as the text.)
  if (kind == ValueKind::Json)
    return nlohmann::ordered_json::accept(text) ? nlohmann::ordered_json::parse(text) : nlohmann::ordered_json(text);
  return text;
}

}  // namespace

namespace {

// A field's value as the form sent it, or none where the values leave it
// out. `started`: the document the form started from, if any.
std::optional<nlohmann::ordered_json> FieldValue(const ExpectedValue& field, const std::vector<std::string>& texts,
                                                 bool started) {
  switch (field.kind) {
    case ValueKind::Nothing:
      return std::nullopt;
    case ValueKind::Object:
      // An optional object (or any, started from a document) is made by the
      // members put in it.
      if (started || field.startedAbsent) return std::nullopt;
      return nlohmann::ordered_json::object();
    case ValueKind::Boolean:
      // A check box that starts out of the values (an optional one with no
      // default, one the document leaves out), left unticked, stays out.
      if (texts.empty() && field.startedAbsent) return std::nullopt;
      return !texts.empty();
    case ValueKind::List: {
      // (Started from a document that leaves it out, it stays out.)
      if (texts.empty() && (started ? field.startedAbsent : !field.always)) return std::nullopt;
      nlohmann::ordered_json list = nlohmann::ordered_json::array();
      for (const std::string& text : texts)
        list.push_back(text.empty() ? nlohmann::ordered_json(text) : Scalar(text, field.item));
      return list;
    }
    case ValueKind::Number:
    case ValueKind::Text:
    case ValueKind::Truth:
    case ValueKind::Json:
      if (texts.empty()) return std::nullopt;
      // JSON text "null" is null; left empty (or blank), it is absent.
      if (field.kind == ValueKind::Json)
        return texts.front().find_first_not_of(" \t\r\n") == std::string::npos
                   ? std::nullopt
                   : std::optional<nlohmann::ordered_json>(Scalar(texts.front(), field.kind));
      if (auto value = Scalar(texts.front(), field.kind); !value.is_null()) return value;
      // Left empty: the document's own empty text, or null where the type
      // allows it and the document does not leave it out.
      if (field.emptyIsText && field.kind == ValueKind::Text) return nlohmann::ordered_json("");
      if (field.emptyIsNull && !(started && field.startedAbsent)) return nullptr;
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

nlohmann::ordered_json TypedValues(const Outcome& outcome, const std::vector<ExpectedValue>& expected,
                                   const nlohmann::ordered_json* started) {
  std::map<std::string, std::vector<std::string>, std::less<>> sent;
  ForEachSentEntry(outcome, [&](std::string_view name, std::string_view value, std::string_view encoding) {
    // The values as typed: a line break is one LF, as a schema counts it.
    sent[WithLineFeeds(DecodedSent(outcome, name, encoding).text)].push_back(
        WithLineFeeds(DecodedSent(outcome, value, encoding).text));
  });
  // Started from a document, the values are that document with what the
  // form sent put in its place: what no field shows stays as it was.
  nlohmann::ordered_json values = started ? *started : nlohmann::ordered_json::object();
  // An alternative not chosen, a condition that does not hold: its values
  // are not there. Started from a document, what it had of them goes, but
  // where a value that is there goes too (alternatives of one property).
  const auto shown = [&](const ExpectedValue& field) {
    return std::all_of(field.when.begin(), field.when.end(), [&](const auto& condition) {
      const auto chosen = sent.find(condition.first);
      return chosen != sent.end() && !chosen->second.empty() && chosen->second.front() == condition.second;
    });
  };
  if (started && values.is_object()) {
    std::set<std::vector<std::string>> kept;
    for (const ExpectedValue& field : expected)
      if (shown(field)) kept.insert(field.path.empty() ? std::vector<std::string>{field.name} : field.path);
    for (const ExpectedValue& field : expected) {
      if (field.when.empty() || shown(field) || field.kind == ValueKind::Object || field.kind == ValueKind::Nothing ||
          field.keptWhenHidden)
        continue;
      const std::vector<std::string> path = field.path.empty() ? std::vector<std::string>{field.name} : field.path;
      if (kept.contains(path)) continue;
      nlohmann::ordered_json* place = &values;
      for (size_t i = 0; i + 1 < path.size() && place; ++i)
        place = place->is_object() && place->contains(path[i]) ? &(*place)[path[i]] : nullptr;
      if (place && place->is_object()) place->erase(path.back());
    }
  }
  for (const ExpectedValue& field : expected) {
    if (!shown(field)) continue;
    const auto found = sent.find(field.name);
    const std::vector<std::string> none;
    const std::vector<std::string>& texts = found != sent.end() ? found->second : none;
    std::optional<nlohmann::ordered_json> value = FieldValue(field, texts, started != nullptr);
    if (field.whole) {
      // The document as a whole: emptied, the values are empty.
      if (value)
        values = std::move(*value);
      else if (started)
        values = nlohmann::ordered_json::object();
      continue;
    }
    if (!values.is_object()) continue;  // (a document that is no object holds no members)
    const std::vector<std::string> path = field.path.empty() ? std::vector<std::string>{field.name} : field.path;
    const std::string& member = path.back();
    if (value) {
      // The member's place: the objects on its path come first.
      nlohmann::ordered_json* place = &values;
      for (size_t i = 0; i + 1 < path.size(); ++i) {
        nlohmann::ordered_json& next = (*place)[path[i]];
        if (!next.is_object()) next = nlohmann::ordered_json::object();
        place = &next;
      }
      (*place)[member] = std::move(*value);
    } else if (started) {
      // Emptied by the user: out of the document too.
      nlohmann::ordered_json* place = &values;
      for (size_t i = 0; i + 1 < path.size() && place; ++i)
        place = place->is_object() && place->contains(path[i]) ? &(*place)[path[i]] : nullptr;
      if (place && place->is_object() && field.kind != ValueKind::Object && field.kind != ValueKind::Nothing)
        place->erase(member);
    }
  }
  return values;
}

}  // namespace formsnare
