#include "output/typed_values.h"

#include <charconv>
#include <cmath>
#include <map>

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

nlohmann::ordered_json TypedValues(const Outcome& outcome, const std::vector<ExpectedValue>& expected) {
  std::map<std::string, std::vector<std::string>, std::less<>> sent;
  ForEachSentEntry(outcome, [&](std::string_view name, std::string_view value, std::string_view encoding) {
    // The values as typed: a line break is one LF, as a schema counts it.
    sent[WithLineFeeds(DecodedSent(outcome, name, encoding).text)].push_back(
        WithLineFeeds(DecodedSent(outcome, value, encoding).text));
  });
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const ExpectedValue& field : expected) {
    if (field.kind == ValueKind::Nothing) continue;
    if (field.whole) {
      // The document as a whole; nothing typed leaves the values empty.
      const auto found = sent.find(field.name);
      if (found != sent.end() && !found->second.empty())
        if (auto value = Scalar(found->second.front(), field.kind); !value.is_null()) values = std::move(value);
      continue;
    }
    // The member's place: the objects on its path come first.
    nlohmann::ordered_json* place = &values;
    const std::vector<std::string> path = field.path.empty() ? std::vector<std::string>{field.name} : field.path;
    for (size_t i = 0; i + 1 < path.size(); ++i) place = &(*place)[path[i]];
    const std::string& member = path.back();
    const auto found = sent.find(field.name);
    const std::vector<std::string> none;
    const std::vector<std::string>& texts = found != sent.end() ? found->second : none;
    switch (field.kind) {
      case ValueKind::Nothing:
        break;
      case ValueKind::Object:
        (*place)[member] = nlohmann::ordered_json::object();
        break;
      case ValueKind::Boolean:
        (*place)[member] = !texts.empty();
        break;
      case ValueKind::List:
        if (!texts.empty() || field.always) {
          nlohmann::ordered_json list = nlohmann::ordered_json::array();
          for (const std::string& text : texts)
            list.push_back(text.empty() ? nlohmann::ordered_json(text) : Scalar(text, field.item));
          (*place)[member] = std::move(list);
        }
        break;
      case ValueKind::Number:
      case ValueKind::Text:
      case ValueKind::Truth:
      case ValueKind::Json:
        if (!texts.empty())
          if (auto value = Scalar(texts.front(), field.kind); !value.is_null() || field.emptyIsNull)
            (*place)[member] = std::move(value);
        break;
    }
  }
  return values;
}

}  // namespace formsnare
