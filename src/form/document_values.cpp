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

// Whether a value is of the kind a field's values are: a text a text, a
// number a number, true or false a choice of them.
bool OfKind(const Field& field, const JsonDocument& value) {
  switch (field.kind.value_or(ValueKind::Text)) {
    case ValueKind::Text:
      return value.is_string();
    case ValueKind::Number:
      return value.is_number();
    case ValueKind::Truth:
      return value.is_boolean();
    default:
      return true;
  }
}

bool AmongChoices(const Field& field, const JsonDocument& value) {
  return std::any_of(field.choices.begin(), field.choices.end(),
                     [&](const FieldChoice& choice) { return choice.value == FormText(value); });
}

bool Fits(const Field& field, const JsonDocument& member);

// Whether an entry of a list of objects (or an object inside it) has its
// members as its fields show them: a number input would drop a text, and
// a choice that must be made picks one for a null.
bool EntryFits(const std::vector<Field>& members, const JsonDocument& object);

// Whether one member of an entry's object is as its field shows it; a
// switch's, as one of its alternatives does.
bool MemberFits(const Field& item, const JsonDocument& value) {
  if (item.type == FieldType::Group) return EntryFits(item.members, value);
  if (item.type == FieldType::Alternatives) return EntryAlternative(item, value).has_value();
  return value.is_null() ? !(item.type == FieldType::Select && item.required) : Fits(item, value);
}

bool EntryFits(const std::vector<Field>& members, const JsonDocument& object) {
  return object.is_object() && std::all_of(members.begin(), members.end(), [&](const Field& item) {
           return !object.contains(item.name) || MemberFits(item, object[item.name]);
         });
}

// Whether the field shows the member as it is, and sends it back the same:
// a list a list of its kind, rows an object, a check box true or false, a
// choice one of its choices, a field of one value a value of its kind (or
// null, left empty).
bool Fits(const Field& field, const JsonDocument& member) {
  const bool choosing = !field.choices.empty();
  switch (field.type) {
    case FieldType::Json:
    case FieldType::Hidden:
    case FieldType::Label:
      return true;
    case FieldType::Rows:
      // Each value as its row shows it (a null would come back as a text).
      return member.is_object() && std::all_of(member.begin(), member.end(), [&](const JsonDocument& value) {
               const Field& item = field.item.at(1);
               return item.type == FieldType::Group ? EntryFits(item.members, value)
                                                    : !value.is_null() && Fits(item, value);
             });
    case FieldType::Records:
      return member.is_array() && std::all_of(member.begin(), member.end(), [&](const JsonDocument& entry) {
               return field.EntryIsASwitch() ? MemberFits(field.item.front(), entry) : EntryFits(field.item, entry);
             });
    case FieldType::Checkbox:
      return member.is_boolean();
    default:
      break;
  }
  const bool several = field.type == FieldType::List || field.type == FieldType::Checks || SeveralPaths(field.type) ||
                       (field.type == FieldType::Select && field.multiple);
  // (An entry's list of choices has them on its item.)
  const Field& chooser =
      field.type == FieldType::List && !field.item.empty() && field.item.front().type == FieldType::Select
          ? field.item.front()
          : field;
  if (several)
    return member.is_array() && std::all_of(member.begin(), member.end(), [&](const JsonDocument& item) {
             return OfKind(field, item) && (chooser.choices.empty() || AmongChoices(chooser, item));
           });
  if (member.is_null()) return true;  // left empty
  return OfKind(field, member) && (!choosing || AmongChoices(field, member));
}

void Start(Field& field, const JsonDocument& document);

// Whether a conditional block shows for a document's values, as the page
// tests them: a value among those named (none passes), a member there.
bool ShownFor(const Field& block, const JsonDocument& document) {
  const auto when = JsonDocument::parse(block.condition, nullptr, false);
  if (!when.is_object() || !when.contains("tests")) return true;
  bool holds = true;
  for (const JsonDocument& test : when["tests"]) {
    const JsonDocument* member = &document;
    for (const JsonDocument& key : test.value("path", JsonDocument::array()))
      member = member && member->is_object() && member->contains(key.get<std::string>())
                   ? &(*member)[key.get<std::string>()]
                   : nullptr;
    if (test.contains("filled")) {
      holds = holds && member;
    } else if (member) {
      const std::string text = member->is_null() ? "null" : FormText(*member);
      holds = holds && std::find(test["in"].begin(), test["in"].end(), text) != test["in"].end();
    }
  }
  return holds == when.value("holds", true);
}

void KeepWhenHidden(std::vector<Field>& fields) {
  for (Field& field : fields) {
    field.keptWhenHidden = true;
    KeepWhenHidden(field.members);
  }
}

// A field for JSON text in the place of `field`, sent as `name`: for a
// member the field cannot show as it is.
Field AsJson(const Field& field, const std::string& name) {
  Field json;
  json.name = name;
  json.label = field.label;
  json.hint = field.hint;
  json.path = field.path;
  json.required = field.required;
  json.readOnly = field.readOnly;
  json.type = FieldType::Json;
  json.kind = ValueKind::Json;
  json.rows = 3;
  return json;
}

// Whether an alternative shows a member as it is: an object one an object,
// any other as its field does.
bool AlternativeFits(const Field& alternative, const JsonDocument& member) {
  if (alternative.type == FieldType::Group) return member.is_object();
  if (alternative.type == FieldType::Alternatives)
    return std::any_of(alternative.members.begin(), alternative.members.end(),
                       [&](const Field& inner) { return AlternativeFits(inner, member); });
  return !member.is_null() && Fits(alternative, member);
}

// How many of an object's members an alternative's fields show (one whose
// single choice the member does not have shows none).
long Shows(const Field& alternative, const JsonDocument& member) {
  if (alternative.type != FieldType::Group || !member.is_object()) return 0;
  long shows = 0;
  for (const Field& inner : alternative.members) {
    if (inner.path.empty() || !member.contains(inner.path.back())) continue;
    const JsonDocument& value = member[inner.path.back()];
    if (inner.choices.size() == 1 && inner.choices[0].value != FormText(value)) return -1;
    ++shows;
  }
  return shows;
}

// The switch starts on the alternative the member fits, which starts
// from the document; the others start empty. A member none fits is JSON text.
void StartAlternatives(Field& field, const JsonDocument& document, const JsonDocument* member) {
  size_t chosen = 0;
  if (member) {
    // Of the alternatives it fits, the one whose fields show most of its members.
    auto fitting = field.members.end();
    long best = -1;
    for (auto alternative = field.members.begin(); alternative != field.members.end(); ++alternative) {
      if (!AlternativeFits(*alternative, *member)) continue;
      const long shows = Shows(*alternative, *member);
      if (shows > best) {
        best = shows;
        fitting = alternative;
      }
    }
    if (fitting == field.members.end()) {
      field = AsJson(field, field.name.substr(0, field.name.size() - SwitchSuffix.size()));
      field.values = {member->dump(member->is_structured() ? 2 : -1)};
      return;
    }
    chosen = static_cast<size_t>(fitting - field.members.begin());
  }
  static const JsonDocument Empty = JsonDocument::object();
  for (size_t i = 0; i < field.members.size(); ++i) Start(field.members[i], i == chosen ? document : Empty);
  if (member) field.values = {std::to_string(chosen + 1)};
}

void Start(Field& field, const JsonDocument& document) {
  const JsonDocument* member = MemberAt(document, field);
  field.startedAbsent = member == nullptr;
  if (field.type == FieldType::Alternatives) {
    StartAlternatives(field, document, member);
    return;
  }
  if (field.type == FieldType::Group || field.type == FieldType::Conditional) {
    for (Field& inner : field.members) Start(inner, document);
    // A block the document's values do not show: what it has of the
    // block's members is no part of it, and stays as it was.
    if (field.type == FieldType::Conditional && !ShownFor(field, document)) KeepWhenHidden(field.members);
    return;
  }
  if (field.type == FieldType::Label) return;
  // Rows the document has stay there, {} once the user removes them all.
  if ((field.type == FieldType::Rows || field.type == FieldType::Records) && member) field.listRequired = true;
  // A value the field cannot show as it is (a number where a schema of
  // anything gives a text field, a choice the list does not have) is kept
  // as it is: as JSON text.
  if (member && !Fits(field, *member)) field = AsJson(field, field.name);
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

std::optional<size_t> EntryAlternative(const Field& member, const JsonDocument& value) {
  std::optional<size_t> chosen;
  long best = -1;
  for (size_t i = 0; i < member.members.size(); ++i) {
    const Field& alternative = member.members[i];
    if (!MemberFits(alternative, value)) continue;
    // (A group's members are the entry's own members' members.)
    long shows = 0;
    if (alternative.type == FieldType::Group)
      for (const Field& inner : alternative.members) shows += value.contains(inner.name) ? 1 : 0;
    if (shows > best) {
      best = shows;
      chosen = i;
    }
  }
  return chosen;
}

void StartFromDocument(std::vector<Field>& fields, const JsonDocument& document) {
  for (Field& field : fields) Start(field, document);
}

}  // namespace formsnare
