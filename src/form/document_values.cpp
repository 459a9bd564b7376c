#include "form/document_values.h"

#include <algorithm>
#include <optional>
#include <string>

namespace formsnare {

namespace {

// The member at the field's place, or null when the document has none.
const JsonDocument* MemberAt(const JsonDocument& document, const Field& field) {
  if (field.wholeDocument) return &document;
  const JsonDocument* place = &document;
  for (const std::string& part : field.path.empty() ? std::vector<std::string>{field.name} : field.path) {
    if (!place->is_object() || !place->contains(part)) return nullptr;
    place = &(*place)[part];
  }
  return place;
}

// (A field's path is its place from the top of the document.)
// Whether a field of one value holds the member as it is: a text a text, a
// number a number, true or false a choice of them.
bool Holds(const Field& field, const JsonDocument& member) {
  if (member.is_null()) return true;  // left empty
  switch (field.kind.value_or(ValueKind::Text)) {
    case ValueKind::Text:
      return member.is_string();
    case ValueKind::Number:
      return member.is_number();
    case ValueKind::Truth:
      return member.is_boolean();
    default:
      return true;
  }
}

void Start(Field& field, const JsonDocument& document) {
  const JsonDocument* member = MemberAt(document, field);
  field.startedAbsent = member == nullptr;
  if (field.type == FieldType::Group) {
    for (Field& inner : field.members) Start(inner, document);
    return;
  }
  if (field.type == FieldType::Label) return;
  // Rows the document has stay there, {} once the user removes them all.
  if ((field.type == FieldType::Rows || field.type == FieldType::Records) && member) field.listRequired = true;
  // A value of another kind than the field's (a number where a schema of
  // anything gives a text field) is kept as it is: as JSON text.
  const bool oneValue = field.type != FieldType::Checkbox && field.type != FieldType::Json &&
                        field.type != FieldType::List && field.type != FieldType::Checks && !SeveralPaths(field.type) &&
                        !(field.type == FieldType::Select && field.multiple) && field.type != FieldType::Hidden;
  if (member && oneValue && !Holds(field, *member)) {
    Field json;
    json.name = field.name;
    json.label = field.label;
    json.hint = field.hint;
    json.path = field.path;
    json.required = field.required;
    json.readOnly = field.readOnly;
    json.type = FieldType::Json;
    json.kind = ValueKind::Json;
    json.rows = 3;
    field = std::move(json);
  }
  field.values.clear();
  if (!member) return;
  if (field.type == FieldType::Json) {
    field.values = {member->dump(member->is_structured() ? 2 : -1)};
  } else if (member->is_array() && (field.type == FieldType::List || field.type == FieldType::Checks ||
                                    field.type == FieldType::Select || SeveralPaths(field.type))) {
    for (const JsonDocument& item : *member) field.values.push_back(FormText(item));
  } else if (field.type == FieldType::Checkbox) {
    if (*member == true) field.values = {"on"};
  } else if (member->is_null()) {
    field.emptyIsNull = true;  // empty, it is the null it was
  } else if (member->is_string() && member->get_ref<const std::string&>().empty()) {
    field.emptyIsText = true;  // empty, it is the empty text it was
  } else {
    field.values = {FormText(*member)};
    // The field shows the time without its offset, and sends it with this one.
    if (field.withZone) MoveZoneOut(field);
  }
}

}  // namespace

void StartFromDocument(std::vector<Field>& fields, const JsonDocument& document) {
  for (Field& field : fields) Start(field, document);
}

}  // namespace formsnare
