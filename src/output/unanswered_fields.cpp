#include "output/unanswered_fields.h"

#include <set>
#include <string_view>

#include "system/ascii_text.h"

namespace formsnare {

std::vector<UnansweredField> UnansweredFields(const Outcome& outcome, const std::vector<ExpectedValue>& fields) {
  if (outcome.kind != Outcome::Kind::Submitted || fields.empty()) return {};
  std::set<std::string_view> sent;
  outcome.ForEachPair([&](std::string_view name, std::string_view) { sent.insert(name); });
  std::vector<UnansweredField> unanswered;
  for (const ExpectedValue& field : fields) {
    // A label sends nothing, and a group of fields only its members.
    if (field.kind == ValueKind::Nothing || field.kind == ValueKind::Object) continue;
    std::string encoded;
    AppendFormUrlEncoded(encoded, field.name);
    if (!sent.contains(encoded)) unanswered.push_back({field.name, std::move(encoded), field.kind == ValueKind::List});
  }
  return unanswered;
}

std::string GroupCountName(const std::string& name) { return name + "0"; }

}  // namespace formsnare
