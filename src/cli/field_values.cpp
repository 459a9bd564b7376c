#include "cli/field_values.h"

namespace formsnare {

std::vector<ExpectedValue> ExpectedValues(const std::vector<Field>& fields) {
  std::vector<ExpectedValue> expected;
  for (const Field& field : fields) {
    ValueKind kind = ValueKind::Text;
    switch (field.type) {
      case FieldType::Number:
      case FieldType::Integer:
      case FieldType::Range:
        kind = ValueKind::Number;
        break;
      case FieldType::Checkbox:
        kind = ValueKind::Boolean;
        break;
      case FieldType::Checks:
      case FieldType::Files:
        kind = ValueKind::List;
        break;
      case FieldType::Select:
        kind = field.multiple ? ValueKind::List : ValueKind::Text;
        break;
      case FieldType::Label:
        kind = ValueKind::Nothing;
        break;
      default:
        break;
    }
    expected.push_back({field.name, kind});
  }
  return expected;
}

}  // namespace formsnare
