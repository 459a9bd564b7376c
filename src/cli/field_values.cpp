/*
 * Flattens the form's fields into a list of expected values, depth first: each field gives one
 * entry, followed directly by those of its members. Labels and groups get kinds of their own, a
 * field of several values becomes a list, and the rest take the kind ScalarKind finds.
 */
#include "cli/field_values.h"

namespace formsnare {

namespace {

// One value's kind: a schema's JSON type where it gives one, else the
// field's type.
ValueKind ScalarKind(const Field& field) {
  switch (field.shape) {
    case ValueShape::Text:
      return ValueKind::Text;
    case ValueShape::Number:
      return ValueKind::Number;
    case ValueShape::Boolean:
      // A true-or-false value from a control other than a checkbox gets its own kind, Truth.
      return field.type == FieldType::Checkbox ? ValueKind::Boolean : ValueKind::Truth;
    case ValueShape::ByType:
      break;
  }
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
  return field.type == FieldType::Checks || field.type == FieldType::Files ||
         (field.type == FieldType::Select && field.multiple);
}

void Add(std::vector<ExpectedValue>& expected, const Field& field) {
  ExpectedValue value{field.name, ScalarKind(field), ValueKind::Text, field.path};
  if (field.type == FieldType::Label) {
    value.kind = ValueKind::Nothing;
  } else if (field.type == FieldType::Group) {
    value.kind = ValueKind::Object;
  } else if (SeveralValues(field)) {
    // Must come before the next line: the kind of one value is kept as the items' kind, so a
    // multiple select of shape Number becomes a List of Number.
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
