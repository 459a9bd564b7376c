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
  if (error != std::errc() || at != end || !std::isfinite(real)) return text;
  // "1.0" and "1e3" are integers too; a whole number beyond 64 bits stays a
  // double (JSON readers hold no more).
  if (std::trunc(real) == real && std::fabs(real) < 9.2e18) return static_cast<int64_t>(real);
  return real;
}

nlohmann::ordered_json TypedValues(const Outcome& outcome, const std::vector<ExpectedValue>& expected) {
  std::map<std::string, std::vector<std::string>, std::less<>> sent;
  ForEachSentEntry(outcome, [&](std::string_view name, std::string_view value, std::string_view encoding) {
    sent[DecodedSent(outcome, name, encoding).text].push_back(DecodedSent(outcome, value, encoding).text);
  });
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const ExpectedValue& field : expected) {
    const auto found = sent.find(field.name);
    const bool any = found != sent.end() && !found->second.empty();
    switch (field.kind) {
      case ValueKind::Nothing:
        break;
      case ValueKind::Boolean:
        values[field.name] = any;
        break;
      case ValueKind::List:
        if (any) values[field.name] = found->second;
        break;
      case ValueKind::Number:
        if (any && !found->second.front().empty()) values[field.name] = NumberValue(found->second.front());
        break;
      case ValueKind::Text:
        if (any && !found->second.front().empty()) values[field.name] = found->second.front();
        break;
    }
  }
  return values;
}

}  // namespace formsnare
