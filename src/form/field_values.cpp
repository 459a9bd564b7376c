#include "form/field_values.h"

namespace formsnare {

namespace {

// One value's kind: a schema's JSON type where it gives one, else the
// field's type.
ValueKind ScalarKind(const Field& field) {
  // A check box sends its value only when ticked: true or false is whether
  // it was sent at all.
  if (field.kind)
    return *field.kind == ValueKind::Truth && field.type == FieldType::Checkbox ? ValueKind::Boolean : *field.kind;
  switch (field.type) {
    case FieldType::Number:
    case FieldType::Integer:
    case FieldType::Range:
      return ValueKind::Number;
    case FieldType::Checkbox:
      return ValueKind::Boolean;
    default:
      return ValueKind::Text;
  }
}

bool SeveralValues(const Field& field) {
  return field.type == FieldType::Checks || field.type == FieldType::List || SeveralPaths(field.type) ||
         (field.type == FieldType::Select && field.multiple);
}

void Add(std::vector<ExpectedValue>& expected, const Field& field) {
  ExpectedValue value{field.name, ScalarKind(field), ValueKind::Text, field.path};
  value.whole = field.wholeDocument;
  value.emptyIsNull = field.emptyIsNull;
  value.startedAbsent = field.startedAbsent;
  value.emptyIsText = field.emptyIsText;
  value.typedAsJson = field.type == FieldType::Json;
  value.keptWhenHidden = field.keptWhenHidden;
  if (field.type == FieldType::Alternatives || field.type == FieldType::Conditional) {
    // The switch (or the entry a condition that holds sends) is no value;
    // each alternative's values are there when it is chosen, a condition's
    // when it holds.
    value.kind = ValueKind::Nothing;
    expected.push_back(std::move(value));
    for (size_t i = 0; i < field.members.size(); ++i) {
      const size_t first = expected.size();
      Add(expected, field.members[i]);
      for (size_t j = first; j < expected.size(); ++j) {
        auto& when = expected[j].when;
        when.insert(when.begin(), {field.name, field.type == FieldType::Conditional ? "on" : std::to_string(i + 1)});
      }
    }
    return;
  }
  if (field.type == FieldType::Label) {
    value.kind = ValueKind::Nothing;
  } else if (field.type == FieldType::Group) {
    value.kind = ValueKind::Object;
  } else if (SeveralValues(field)) {
    value.item = value.kind;
    value.kind = ValueKind::List;
    value.always = field.listRequired;
  }
  expected.push_back(std::move(value));
  for (const Field& member : field.members) Add(expected, member);
}

}  // namespace

std::vector<ExpectedValue> ExpectedValues(const std::vector<Field>& fields) {
  std::vector<ExpectedValue> expected;
  for (const Field& field : fields) Add(expected, field);
  return expected;
}

}  // namespace formsnare
