#include "form/form_page.h"

#include <algorithm>
#include <tuple>

#include <nlohmann/json.hpp>

#include "form/document_values.h"
#include "form/form_checks_script.h"

namespace formsnare {

namespace {

// For text and for attribute values alike (always written in double quotes).
std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void Attribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  out += Escaped(value);
  out += '"';
}

void OptionalAttribute(std::string& out, std::string_view name, const std::optional<std::string>& value) {
  if (value) Attribute(out, name, *value);
}

void Flag(std::string& out, std::string_view name, bool on) {
  if (!on) return;
  out += ' ';
  out += name;
}

bool Chosen(const Field& field, std::string_view value) {
  return std::find(field.values.begin(), field.values.end(), value) != field.values.end();
}

std::string_view InputType(FieldType type) {
  switch (type) {
    case FieldType::Integer:
      return "number";
    case FieldType::Combo:
      return "text";
    default:
      return FieldTypeName(type);
  }
}

// The ids that tie a field's parts together: its control, its help, its message.
struct FieldIds {
  std::string control, hint, error;
  explicit FieldIds(size_t index)
      : control("field-" + std::to_string(index)), hint(control + "-hint"), error(control + "-error") {}
};

// A field's label as shown: a required one marked with an asterisk on the
// screen and, for a screen reader, the word in its name.
std::string LabelText(const Field& field, const FormTexts& texts) {
  std::string label = Escaped(field.Label());
  if (field.required)
    label += "<span class=\"required-mark\" aria-hidden=\"true\"> *</span><span class=\"visually-hidden\"> (" +
             Escaped(texts.required) + ")</span>";
  return label;
}

// What every control (or group) of a field carries: its help and message
// for screen readers, and what the page's script checks beyond the engine.
void Described(std::string& out, const Field& field, const FieldIds& ids) {
  Attribute(out, "aria-describedby", field.hint ? ids.hint + " " + ids.error : ids.error);
  // Valid to a screen reader until the user has left the field or pressed
  // OK (the page's script says so then); the engine would call an empty
  // required field invalid before anything was typed.
  Attribute(out, "aria-invalid", "false");
  OptionalAttribute(out, "data-invalid", field.invalid);
  OptionalAttribute(out, "data-minlength", field.minLength);
  OptionalAttribute(out, "data-maxlength", field.maxLength);
  OptionalAttribute(out, "data-pattern", field.searchPattern);
  OptionalAttribute(out, "data-format", field.format);
  OptionalAttribute(out, "data-exclusive-min", field.exclusiveMin);
  OptionalAttribute(out, "data-exclusive-max", field.exclusiveMax);
  OptionalAttribute(out, "data-multiple-of", field.multipleOf);
  OptionalAttribute(out, "data-min-items", field.minItems);
  OptionalAttribute(out, "data-max-items", field.maxItems);
  Flag(out, "data-whole", field.whole);
  Flag(out, "data-present", field.listRequired);
  // Left empty, it is still a member (the empty text or null it was).
  Flag(out, "data-empty-is-member", field.emptyIsText || field.emptyIsNull);
  Flag(out, "autofocus", field.autofocus);
}

void HintAndMessage(std::string& out, const Field& field, const FieldIds& ids) {
  if (field.hint) out += "<p class=\"hint\" id=\"" + ids.hint + "\">" + Escaped(*field.hint) + "</p>\n";
  out += "<p class=\"error\" id=\"" + ids.error + "\" hidden></p>\n";
}

bool IsDateOrTime(FieldType type) {
  return type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime;
}

// A date or a time: typed in one field as the user's locale writes it (the
// page's script moves on from one part to the next by itself, and writes
// the value as the locale does once the user leaves it). What the form
// sends, as ISO 8601 writes it (with its offset from UTC when the field
// has one), is in a hidden entry of the field's name that the script keeps
// up to date; the caller's --listen sets that entry.
void DateField(std::string& out, const Field& field, const FieldIds& ids) {
  out += "<input type=\"hidden\"";
  Attribute(out, "id", ids.control + "-value");
  Attribute(out, "name", field.name);
  if (!field.values.empty()) Attribute(out, "value", field.values.front());
  Attribute(out, "data-shown-in", ids.control);
  out += ">\n<input";
  Attribute(out, "id", ids.control);
  Attribute(out, "type", "text");
  Attribute(out, "data-date", field.type == FieldType::DateTime ? "datetime" : FieldTypeName(field.type));
  Flag(out, "data-zoned", field.withZone);
  OptionalAttribute(out, "data-zone", field.zone);
  OptionalAttribute(out, "data-min", field.min);
  OptionalAttribute(out, "data-max", field.max);
  if (field.step && *field.step != "any") Attribute(out, "data-step", *field.step);
  OptionalAttribute(out, "placeholder", field.placeholder);
  Attribute(out, "autocomplete", "off");
  Attribute(out, "spellcheck", "false");
  Flag(out, "required", field.required);
  Flag(out, "readonly", field.readOnly);
  Described(out, field, ids);
  out += ">\n";
}

// The entries a combo or a text field's suggestions offer: a combo's
// choices (their values go into the field), a text field's suggestions.
void ChoiceList(std::string& out, const Field& field, const FieldIds& ids) {
  out += "<ul class=\"choices\" role=\"listbox\"";
  Attribute(out, "id", ids.control + "-list");
  Attribute(out, "aria-label", field.Label());
  out += " hidden>\n";
  size_t count = 0;
  auto entry = [&](const std::string& value, const std::string& label) {
    out += "<li role=\"option\" aria-selected=\"false\"";
    Attribute(out, "id", ids.control + "-choice-" + std::to_string(++count));
    Attribute(out, "data-value", value);
    out += ">" + Escaped(label) + "</li>\n";
  };
  for (const FieldChoice& choice : field.choices) entry(choice.value, choice.label);
  for (const std::string& suggestion : field.suggestions) entry(suggestion, suggestion);
  out += "</ul>\n";
}

void Input(std::string& out, const Field& field, const FieldIds& ids) {
  if (IsDateOrTime(field.type)) {
    DateField(out, field, ids);
    return;
  }
  out += "<input";
  Attribute(out, "id", ids.control);
  Attribute(out, "type", InputType(field.type));
  Attribute(out, "name", field.name);
  if (!field.values.empty()) Attribute(out, "value", field.values.front());
  OptionalAttribute(out, "placeholder", field.placeholder);
  OptionalAttribute(out, "pattern", field.pattern);
  OptionalAttribute(out, "min", field.min);
  OptionalAttribute(out, "max", field.max);
  // A number takes decimals unless a step says otherwise; an integer does not.
  if (field.step)
    Attribute(out, "step", *field.step);
  else if (field.type == FieldType::Number)
    Attribute(out, "step", "any");
  else if (field.type == FieldType::Integer)
    Attribute(out, "step", "1");
  Flag(out, "required", field.required);
  Flag(out, "readonly", field.readOnly);
  const bool listed = field.type == FieldType::Combo || !field.suggestions.empty();
  if (listed) {
    // A combo box as ARIA has it: the page's script shows the list under
    // the field, and the field says which entry is active.
    Attribute(out, "role", "combobox");
    Attribute(out, "aria-autocomplete", "list");
    Attribute(out, "aria-expanded", "false");
    Attribute(out, "aria-controls", ids.control + "-list");
    Attribute(out, "autocomplete", "off");
    Flag(out, "data-combo", field.type == FieldType::Combo);
  }
  Described(out, field, ids);
  out += ">\n";
  if (listed) ChoiceList(out, field, ids);
}

void TextArea(std::string& out, const Field& field, const FieldIds& ids) {
  out += "<textarea";
  Attribute(out, "id", ids.control);
  Attribute(out, "name", field.name);
  if (field.type == FieldType::Json) {
    // JSON text: the page's script checks that it is JSON.
    Attribute(out, "class", "json");
    Flag(out, "data-json", true);
    Attribute(out, "spellcheck", "false");
  }
  if (field.rows) Attribute(out, "rows", std::to_string(*field.rows));
  OptionalAttribute(out, "placeholder", field.placeholder);
  Flag(out, "required", field.required);
  Flag(out, "readonly", field.readOnly);
  Described(out, field, ids);
  // The parser drops one line break right after the tag: this one, so that
  // a value that starts with a line break keeps it.
  out += ">\n";
  if (!field.values.empty()) out += Escaped(field.values.front());
  out += "</textarea>\n";
}

void Select(std::string& out, const Field& field, const FieldIds& ids, const FormTexts& texts) {
  out += "<select";
  Attribute(out, "id", ids.control);
  Attribute(out, "name", field.name);
  Flag(out, "multiple", field.multiple);
  Flag(out, "required", field.required);
  Described(out, field, ids);
  out += ">\n";
  // A required choice with nothing chosen yet starts on an empty entry, which
  // does not count as chosen.
  // An empty entry shows empty, and is named for a screen reader.
  if (field.required && !field.multiple && field.values.empty()) {
    out += "<option value=\"\"";
    Attribute(out, "aria-label", texts.noChoice);
    out += "></option>\n";
  }
  for (const FieldChoice& choice : field.choices) {
    out += "<option";
    Attribute(out, "value", choice.value);
    if (choice.label.empty()) Attribute(out, "aria-label", texts.noChoice);
    Flag(out, "selected", Chosen(field, choice.value));
    out += ">" + Escaped(choice.label) + "</option>\n";
  }
  out += "</select>\n";
}

// Radio buttons or check boxes under one name, in a group with the field's label.
void ChoiceGroup(std::string& out, const Field& field, const FieldIds& ids, const FormTexts& texts) {
  const bool radio = field.type == FieldType::Radio;
  out += "<fieldset class=\"field group\"";
  Attribute(out, "id", ids.control);
  Flag(out, "data-required", field.required && !radio);
  Described(out, field, ids);
  out += ">\n<legend>" + LabelText(field, texts) + "</legend>\n";
  for (size_t i = 0; i < field.choices.size(); ++i) {
    const FieldChoice& choice = field.choices[i];
    out += "<label class=\"choice\"><input";
    Attribute(out, "type", radio ? "radio" : "checkbox");
    Attribute(out, "name", field.name);
    Attribute(out, "value", choice.value);
    Flag(out, "checked", Chosen(field, choice.value));
    // One required radio button makes the whole group required (the group
    // says whether it is valid).
    Flag(out, "required", radio && field.required && i == 0);
    if (radio && field.required && i == 0) Attribute(out, "aria-invalid", "false");
    out += "> " + Escaped(choice.label) + "</label>\n";
  }
  HintAndMessage(out, field, ids);
  out += "</fieldset>\n";
}

void ChooseButton(std::string& out, const Field& field, const FieldIds& ids, const FormTexts& texts) {
  out += "<button type=\"button\" class=\"choose\"";
  Attribute(out, ChooseAttribute, FieldTypeName(field.type));
  Attribute(out, "data-for", ids.control);
  OptionalAttribute(out, "data-accept", field.accept);
  Attribute(out, "aria-label", texts.choose + " " + field.Label());
  Attribute(out, "data-title", field.Label());  // the chooser's
  out += ">" + Escaped(texts.choose) + "</button>\n";
}

// A text field whose value is typed, or chosen in the window's chooser
// (`kind`: "path" for a file or a folder, "font").
void ChosenField(std::string& out, const Field& field, const FieldIds& ids, const FormTexts& texts,
                 std::string_view kind) {
  out += "<div class=\"field\">\n<label for=\"" + ids.control + "\">" + LabelText(field, texts) + "</label>\n";
  out += "<div class=\"chosen ";
  out += kind;
  out += "\">\n<input";
  Attribute(out, "id", ids.control);
  Attribute(out, "type", "text");
  Attribute(out, "name", field.name);
  if (!field.values.empty()) Attribute(out, "value", field.values.front());
  OptionalAttribute(out, "placeholder", field.placeholder);
  Flag(out, "required", field.required);
  Described(out, field, ids);
  out += ">\n";
  ChooseButton(out, field, ids, texts);
  out += "</div>\n";
  HintAndMessage(out, field, ids);
  out += "</div>\n";
}

// Several files or folders: one entry each under the field's name, listed;
// the chooser replaces them.
void FilesField(std::string& out, const Field& field, const FieldIds& ids, const FormTexts& texts) {
  out += "<fieldset class=\"field group\"";
  Attribute(out, "id", ids.control);
  Flag(out, "data-required", field.required);
  Attribute(out, "data-name", field.name);
  Described(out, field, ids);
  out += ">\n<legend>" + LabelText(field, texts) + "</legend>\n<ul class=\"paths\">";
  for (const std::string& path : field.values) {
    out += "<li><input type=\"hidden\"";
    Attribute(out, "name", field.name);
    Attribute(out, "value", path);
    out += ">" + Escaped(path) + "</li>";
  }
  out += "</ul>\n";
  ChooseButton(out, field, ids, texts);
  HintAndMessage(out, field, ids);
  out += "</fieldset>\n";
}

// An entry's control for one value, with the item's own checks (what
// Described gives a field, but no description: the list has it); `name`
// empty: the control sends nothing itself. `required`: it must not be left
// empty (a list's number, a row's name).
void EntryInput(std::string& out, const Field& item, const std::string& name, const std::string& value,
                std::string_view kind, bool required) {
  const bool number = item.type == FieldType::Number || item.type == FieldType::Integer;
  out += "<input";
  if (!kind.empty()) Attribute(out, "class", kind);
  Attribute(out, "type",
            number                          ? "number"
            : item.type == FieldType::Email ? "email"
            : item.type == FieldType::Url   ? "url"
                                            : "text");
  if (!name.empty()) Attribute(out, "name", name);
  Attribute(out, "value", value);
  if (number) Attribute(out, "step", "any");
  Flag(out, "required", required);
  OptionalAttribute(out, "min", item.min);
  OptionalAttribute(out, "max", item.max);
  OptionalAttribute(out, "data-minlength", item.minLength);
  OptionalAttribute(out, "data-maxlength", item.maxLength);
  OptionalAttribute(out, "data-pattern", item.searchPattern);
  OptionalAttribute(out, "data-format", item.format);
  OptionalAttribute(out, "data-exclusive-min", item.exclusiveMin);
  OptionalAttribute(out, "data-exclusive-max", item.exclusiveMax);
  OptionalAttribute(out, "data-multiple-of", item.multipleOf);
  Flag(out, "data-whole", item.whole);
  out += ">";
}

// A field of an entry of a list of objects: the property's label and its
// control, which sends nothing itself (the list sends its objects). A new
// entry's starts from the property's default; one of an entry the list
// had shows its member, empty where the entry has none.
void RecordMember(std::string& out, const Field& member, const nlohmann::ordered_json* value, bool fresh) {
  const nlohmann::ordered_json none;
  const nlohmann::ordered_json& given = value ? *value : none;
  const std::string byDefault = fresh && !member.values.empty() ? member.values.front() : "";
  const bool json = member.type == FieldType::Json;
  const std::string text = !value              ? byDefault
                           : json              ? given.dump(given.is_structured() ? 2 : -1)
                           : given.is_null()   ? ""
                           : given.is_string() ? given.get<std::string>()
                                               : given.dump();
  out += "<label class=\"member\"><span>" + Escaped(member.Label()) + "</span>";
  const std::string kind = member.type == FieldType::Checkbox ? "boolean"
                           : json                             ? "json"
                           : member.kind == ValueKind::Number ? "number"
                           : member.kind == ValueKind::Truth  ? "truth"
                                                              : "text";
  if (json) {
    // (Its value is the JSON text typed, which the page checks.)
    out += "<textarea rows=\"3\" spellcheck=\"false\" data-json";
    Flag(out, "required", member.required);
  } else if (member.type == FieldType::Checkbox) {
    out += "<input type=\"checkbox\"";
    Flag(out, "checked", value ? given == true : fresh && member.values == std::vector<std::string>{"on"});
  } else if (member.type == FieldType::Select) {
    out += "<select";
    Flag(out, "required", member.required);
  } else {
    std::string control;
    EntryInput(control, member, "", text, "", member.required);
    out += control.substr(0, control.size() - 1);  // its attributes go on below
  }
  Attribute(out, "data-member", nlohmann::ordered_json(member.path).dump());
  Attribute(out, "data-kind", kind);
  Flag(out, "data-required-member", member.required);
  Flag(out, "data-keep-false", member.type == FieldType::Checkbox && !member.startedAbsent);
  out += ">";
  if (json) out += Escaped(text) + "</textarea>";
  if (member.type == FieldType::Select) {
    for (const FieldChoice& choice : member.choices) {
      out += "<option";
      Attribute(out, "value", choice.value);
      Flag(out, "selected", choice.value == text);
      out += ">" + Escaped(choice.label) + "</option>";
    }
    out += "</select>";
  }
  out += "</label>";
}

// An entry's buttons that move it up or down and remove it (a row's place
// means nothing: it has the last one only).
void EntryButtons(std::string& out, const FormTexts& texts, bool movable) {
  for (const auto& [kind, shown, said] :
       {std::tuple<const char*, const char*, const std::string&>{"up", "\u2191", texts.moveUp},
        {"down", "\u2193", texts.moveDown},
        {"remove", "\u2715", texts.remove}}) {
    if (!movable && std::string_view(kind) != "remove") continue;
    out += "<button type=\"button\"";
    Attribute(out, "class", kind);
    Attribute(out, "data-says", said);
    out += ">";
    out += shown;
    out += "</button>";
  }
}

// One value of a list of choices inside an entry: a drop-down of them, on
// `value` (a new one's, empty, on the first). A value that is none of them
// is kept as one more (the checks say what is wrong with it).
void EntryChoice(std::string& out, const Field& item, const std::string& value) {
  out += "<select";
  Attribute(out, "data-kind",
            item.kind == ValueKind::Number  ? "number"
            : item.kind == ValueKind::Truth ? "truth"
                                            : "text");
  out += ">";
  const bool known = value.empty() || std::any_of(item.choices.begin(), item.choices.end(),
                                                  [&](const FieldChoice& choice) { return choice.value == value; });
  for (const FieldChoice& choice : item.choices) {
    out += "<option";
    Attribute(out, "value", choice.value);
    Flag(out, "selected", choice.value == value);
    out += ">" + Escaped(choice.label) + "</option>";
  }
  if (!known) {
    out += "<option selected";
    Attribute(out, "value", value);
    out += ">" + Escaped(value) + "</option>";
  }
  out += "</select>";
}

// One value of a list inside an entry, and its buttons.
void EntryListValue(std::string& out, const Field& item, const std::string& value, const FormTexts& texts) {
  out += "<li>";
  if (item.type == FieldType::Select)
    EntryChoice(out, item, value);
  else  // (An empty entry is no number.)
    EntryInput(out, item, "", value, "", item.type == FieldType::Number || item.type == FieldType::Integer);
  EntryButtons(out, texts, true);
  out += "</li>";
}

// The frame of a list inside an entry (`kind`: "list", "records" or
// "rows"): its fieldset, with the member's place and checks and `extra`
// attributes, its legend and the start of its entries (`entries`: their
// list's class). The entries come after it, then InnerListEnd.
void InnerListStart(std::string& out, const Field& member, const char* kind, const char* entries,
                    std::initializer_list<std::pair<const char*, const std::string*>> extra = {}) {
  out += std::string("<fieldset class=\"member-") + kind + "\"";
  Attribute(out, "data-member", nlohmann::ordered_json(member.path).dump());
  Attribute(out, "data-kind", kind);
  Attribute(out, "data-label", member.Label());
  for (const auto& [name, value] : extra) Attribute(out, name, *value);
  Flag(out, "data-required-member", member.required);
  Flag(out, "data-unique", member.unique);
  OptionalAttribute(out, "data-min-items", member.minItems);
  OptionalAttribute(out, "data-max-items", member.maxItems);
  out += "><legend>" + Escaped(member.Label()) + "</legend><ol class=\"" + entries + "\">";
}

// The end of a list inside an entry: a new entry's template (`fresh`, the
// HTML of one) and the Add button.
void InnerListEnd(std::string& out, const std::string& fresh, const FormTexts& texts) {
  out += "</ol><template>" + fresh + "</template><button type=\"button\" class=\"add\"";
  Attribute(out, "data-says", texts.add);
  out += ">" + Escaped(texts.add) + "</button></fieldset>";
}

// A list of texts or numbers inside an entry: its values as a list's
// entries, which send nothing themselves (the entry's object holds the
// list). A new entry's starts from the property's default; one of an entry
// the list had shows its list, empty where the entry has none.
void RecordList(std::string& out, const Field& member, const nlohmann::ordered_json* value, bool fresh,
                const FormTexts& texts) {
  const Field& item = member.item.front();
  InnerListStart(out, member, "list", "values");
  if (value && value->is_array()) {
    for (const auto& one : *value)
      EntryListValue(out, item, one.is_string() ? one.get<std::string>() : one.dump(), texts);
  } else if (fresh) {
    for (const std::string& one : member.values) EntryListValue(out, item, one, texts);
  }
  std::string added;
  EntryListValue(added, item, "", texts);
  InnerListEnd(out, added, texts);
}

void RecordOne(std::string& out, const Field& member, const nlohmann::ordered_json* value, bool fresh,
               const FormTexts& texts);

void RecordMembers(std::string& out, const std::vector<Field>& members, const nlohmann::ordered_json* object,
                   bool fresh, const FormTexts& texts);
void RecordSwitch(std::string& out, const Field& member, const nlohmann::ordered_json* value, bool fresh,
                  const FormTexts& texts);

// A list of objects inside an entry: its entries as the list's own, each an
// object of fields with its buttons; it sends nothing itself (the entry's
// object holds the list). A new entry's starts from the property's
// default; one of an entry the list had shows its list.
void RecordRecords(std::string& out, const Field& member, const nlohmann::ordered_json* value, bool fresh,
                   const FormTexts& texts) {
  InnerListStart(out, member, "records", "records");
  // (`object`: an entry's value, which a switch's need not be an object.)
  const auto entry = [&](std::string& to, const nlohmann::ordered_json* object) {
    to += "<li";
    if (object) Attribute(to, "data-original", object->dump());
    to += ">";
    if (member.EntryIsASwitch())
      RecordSwitch(to, member.item.front(), object, !object, texts);
    else
      RecordMembers(to, member.item, object, !object, texts);
    EntryButtons(to, texts, true);
    to += "</li>";
  };
  const auto defaults = fresh && !member.values.empty() ? nlohmann::ordered_json::parse(member.values.front())
                                                        : nlohmann::ordered_json::array();
  for (const auto& one : value && value->is_array() ? *value : defaults)
    entry(out, one.is_object() || member.EntryIsASwitch() ? &one : nullptr);
  std::string added;
  entry(added, nullptr);
  InnerListEnd(out, added, texts);
}

// Name–value rows inside an entry: each row a name and a value with its
// Remove button, as the form's own rows have them; they send nothing
// themselves (the entry's object holds the rows). A new entry's start from
// the property's default; one of an entry the list had shows its rows.
void RecordRows(std::string& out, const Field& member, const nlohmann::ordered_json* value, bool fresh,
                const FormTexts& texts) {
  const Field &name = member.item.at(0), &item = member.item.at(1);
  const bool number = item.type == FieldType::Number || item.type == FieldType::Integer;
  InnerListStart(out, member, "rows", "pairs",
                 {{"data-name-says", &texts.rowName}, {"data-value-says", &texts.rowValue}});
  const auto row = [&](std::string& to, const std::string& rowName, const std::string& rowValue) {
    to += "<li>";
    EntryInput(to, name, "", rowName, "name", true);
    EntryInput(to, item, "", rowValue, "value", number);
    EntryButtons(to, texts, false);
    to += "</li>";
  };
  const auto defaults = fresh && !member.values.empty() ? nlohmann::ordered_json::parse(member.values.front())
                                                        : nlohmann::ordered_json::object();
  for (const auto& [rowName, one] : (value && value->is_object() ? *value : defaults).items())
    row(out, rowName, one.is_string() ? one.get<std::string>() : one.dump());
  std::string added;
  row(added, "", "");
  InnerListEnd(out, added, texts);
}

// A switch inside an entry: its choice, then each alternative's field in a
// block of its own, of which only the chosen one shows and is the member;
// the others are disabled, keeping what was typed in them. The entry's
// member chooses the alternative that shows it, a new entry the default's.
void RecordSwitch(std::string& out, const Field& member, const nlohmann::ordered_json* value, bool fresh,
                  const FormTexts& texts) {
  size_t chosen = fresh && !member.values.empty() ? std::stoul(member.values.front()) - 1 : 0;
  if (value) chosen = EntryAlternative(member, *value).value_or(0);
  out += "<div class=\"member-switch\"><label class=\"member\"><span>" + Escaped(member.Label()) +
         "</span><select class=\"member-choice\">";
  for (size_t i = 0; i < member.choices.size(); ++i) {
    out += "<option";
    Attribute(out, "value", member.choices[i].value);
    Flag(out, "selected", i == chosen);
    out += ">" + Escaped(member.choices[i].label) + "</option>";
  }
  out += "</select></label>";
  for (size_t i = 0; i < member.members.size(); ++i) {
    out += "<fieldset class=\"member-alternative\"";
    Attribute(out, "data-alternative", member.choices[i].value);
    Flag(out, "hidden", i != chosen);
    Flag(out, "disabled", i != chosen);
    out += ">";
    RecordOne(out, member.members[i], i == chosen ? value : nullptr, fresh && i == chosen, texts);
    out += "</fieldset>";
  }
  out += "</div>";
}

// One member of an entry's object (`value`, none where the entry has no
// such member).
void RecordOne(std::string& out, const Field& member, const nlohmann::ordered_json* value, bool fresh,
               const FormTexts& texts) {
  if (member.type == FieldType::Group) {
    out += "<fieldset class=\"member-group\"><legend>" + Escaped(member.Label()) + "</legend>";
    RecordMembers(out, member.members, value && value->is_object() ? value : nullptr, fresh, texts);
    out += "</fieldset>";
  } else if (member.type == FieldType::List) {
    RecordList(out, member, value, fresh, texts);
  } else if (member.type == FieldType::Alternatives) {
    RecordSwitch(out, member, value, fresh, texts);
  } else if (member.type == FieldType::Records) {
    RecordRecords(out, member, value, fresh, texts);
  } else if (member.type == FieldType::Rows) {
    RecordRows(out, member, value, fresh, texts);
  } else {
    RecordMember(out, member, value, fresh);
  }
}

// The fields of an entry's object (`object`, none where the entry has no
// such object), an object inside it a group of its own; a new entry's
// (`fresh`) start from their defaults.
void RecordMembers(std::string& out, const std::vector<Field>& members, const nlohmann::ordered_json* object,
                   bool fresh, const FormTexts& texts) {
  for (const Field& member : members) {
    const nlohmann::ordered_json* value = nullptr;
    if (object && object->contains(member.name)) value = &(*object)[member.name];
    RecordOne(out, member, value, fresh, texts);
  }
}

// One entry of a list the user edits: its value, and the buttons that
// move it up or down or remove it; one of rows: its name and value, and
// the button that removes it (a row's place means nothing).
void ListEntry(std::string& out, const Field& list, const std::string& value, const FormTexts& texts,
               const std::string& rowName = "") {
  const bool rows = list.type == FieldType::Rows;
  out += "<li>";
  const bool ofObjects = list.type == FieldType::Records || (rows && list.item[1].type == FieldType::Group);
  // `value`: an entry's object, as JSON ("" for a new one); the page's
  // script puts the fields' values back into it, so that what no field
  // shows stays, in its order.
  const auto object = ofObjects ? nlohmann::ordered_json::parse(value, nullptr, false) : nlohmann::ordered_json();
  // (An entry that is one of several alternatives need be no object.)
  const bool whole = list.type == FieldType::Records && list.EntryIsASwitch();
  const bool fresh = whole ? object.is_discarded() : !object.is_object();
  if (ofObjects && !fresh) {
    out.pop_back();
    Attribute(out, "data-original", object.dump());
    out += ">";
  }
  if (whole) {
    RecordSwitch(out, list.item.front(), fresh ? nullptr : &object, fresh, texts);
  } else if (list.type == FieldType::Records) {
    RecordMembers(out, list.item, fresh ? nullptr : &object, fresh, texts);
  } else if (ofObjects) {
    // A row of an object: its name, and its object's fields as an entry of
    // a list of objects has them.
    EntryInput(out, list.item[0], "", rowName, "name", true);
    RecordMembers(out, list.item[1].members, fresh ? nullptr : &object, fresh, texts);
  } else if (rows) {
    // A row needs its name; a number, its number.
    const Field& item = list.item[1];
    EntryInput(out, list.item[0], "", rowName, "name", true);
    EntryInput(out, item, "", value, "value", item.type == FieldType::Number || item.type == FieldType::Integer);
  } else {
    const Field& item = list.item.front();
    // An empty entry is no number.
    EntryInput(out, item, list.name, value, "", item.type == FieldType::Number || item.type == FieldType::Integer);
  }
  EntryButtons(out, texts, !rows);
  out += "</li>\n";
}

// A list the user edits: an entry a value, each with buttons that move it
// up or down or remove it, and one that adds an entry (the page's script
// does their work and names each entry for a screen reader). Each entry
// sends its value under the list's name, in the list's order.
void ListField(std::string& out, const Field& field, const FieldIds& ids, const FormTexts& texts) {
  const bool rows = field.type == FieldType::Rows, records = field.type == FieldType::Records;
  out += "<fieldset class=\"field group list\"";
  Attribute(out, "id", ids.control);
  Flag(out, rows ? "data-rows" : records ? "data-records" : "data-list", true);
  Flag(out, "data-unique", field.unique);
  Attribute(out, "data-label", field.Label());
  if (rows) {
    Attribute(out, "data-name-says", texts.rowName);
    Attribute(out, "data-value-says", texts.rowValue);
  }
  Described(out, field, ids);
  out += ">\n<legend>" + LabelText(field, texts) + "</legend>\n";
  if (rows || records) {
    // What they send: the object or the list, as JSON (the page's script
    // writes it).
    out += "<input type=\"hidden\"";
    Attribute(out, "name", field.name);
    Attribute(out, "value", field.values.empty() ? "" : field.values.front());
    Flag(out, "data-keep-empty", field.listRequired);
    out += ">\n";
  }
  out += "<ol class=\"items\">\n";
  if (rows && !field.values.empty()) {
    const auto members = nlohmann::ordered_json::parse(field.values.front(), nullptr, false);
    if (members.is_object())
      for (const auto& [name, value] : members.items())
        ListEntry(out, field, value.is_string() ? value.get<std::string>() : value.dump(), texts, name);
  } else if (records && !field.values.empty()) {
    const auto entries = nlohmann::ordered_json::parse(field.values.front(), nullptr, false);
    if (entries.is_array())
      for (const auto& entry : entries) ListEntry(out, field, entry.dump(), texts);
  } else if (!rows && !records) {
    for (const std::string& value : field.values) ListEntry(out, field, value, texts);
  }
  out += "</ol>\n<template>";
  ListEntry(out, field, "", texts);
  out += "</template>\n<button type=\"button\" class=\"add\"";
  Attribute(out, "aria-label", texts.add + " (" + field.Label() + ")");
  out += ">" + Escaped(texts.add) + "</button>\n";
  HintAndMessage(out, field, ids);
  out += "</fieldset>\n";
}

void Checkbox(std::string& out, const Field& field, const FieldIds& ids, const FormTexts& texts) {
  out += "<div class=\"field check\">\n<input";
  Attribute(out, "id", ids.control);
  Attribute(out, "type", "checkbox");
  Attribute(out, "name", field.name);
  Attribute(out, "value", "on");
  Flag(out, "checked", Chosen(field, "on"));
  Flag(out, "required", field.required);
  Described(out, field, ids);
  out += ">\n<label for=\"" + ids.control + "\">" + LabelText(field, texts) + "</label>\n";
  HintAndMessage(out, field, ids);
  out += "</div>\n";
}

void OneField(std::string& out, const Field& field, size_t& count, const FormTexts& texts);

// A schema's nested object: its members in a group with its title. The
// group holds no value of its own, so the page's checks pass it by.
void Group(std::string& out, const Field& field, const FieldIds& ids, size_t& count, const FormTexts& texts) {
  // A level that repeats one it is in shows its label until opened.
  if (field.folded) out += "<details class=\"level\"><summary>" + Escaped(field.Label()) + "</summary>\n";
  out += "<fieldset class=\"field group object\"";
  Attribute(out, "id", ids.control);
  if (field.hint) Attribute(out, "aria-describedby", ids.hint);
  out += ">\n<legend>" + Escaped(field.Label()) + "</legend>\n";
  if (field.hint) out += "<p class=\"hint\" id=\"" + ids.hint + "\">" + Escaped(*field.hint) + "</p>\n";
  for (const Field& member : field.members) OneField(out, member, count, texts);
  out += "</fieldset>\n";
  if (field.folded) out += "</details>\n";
}

// A switch among a schema's alternatives, then each alternative's fields in
// a group of its own: only the chosen one shows and is sent; the others are
// disabled, keeping what was typed in them.
void Alternatives(std::string& out, const Field& field, const FieldIds& ids, size_t& count, const FormTexts& texts) {
  out += "<div class=\"alternatives\">\n<div class=\"field\">\n<label for=\"" + ids.control + "\">" +
         LabelText(field, texts) + "</label>\n";
  std::string select;
  Select(select, field, ids, texts);
  out += select.replace(0, 7, "<select class=\"alternatives\"");
  HintAndMessage(out, field, ids);
  out += "</div>\n";
  for (size_t i = 0; i < field.members.size(); ++i) {
    const bool chosen = field.values == std::vector<std::string>{std::to_string(i + 1)};
    out += "<fieldset class=\"alternative\"";
    Attribute(out, "data-switch", ids.control);
    Attribute(out, "data-alternative", std::to_string(i + 1));
    Flag(out, "hidden", !chosen);
    Flag(out, "disabled", !chosen);
    out += ">\n";
    OneField(out, field.members[i], count, texts);
    out += "</fieldset>\n";
  }
  out += "</div>\n";
}

void OneField(std::string& out, const Field& field, size_t& count, const FormTexts& texts) {
  const FieldIds ids(++count);
  switch (field.type) {
    case FieldType::Group:
      Group(out, field, ids, count, texts);
      return;
    case FieldType::Alternatives:
      Alternatives(out, field, ids, count, texts);
      return;
    case FieldType::Conditional:
      // Shown, and sent with its entry, while its condition is as it says.
      out += "<fieldset class=\"alternative conditional\"";
      Attribute(out, "id", ids.control);
      Attribute(out, "data-when", field.condition);
      out += ">\n<input type=\"hidden\"";
      Attribute(out, "name", field.name);
      out += " value=\"on\">\n";
      for (const Field& member : field.members) OneField(out, member, count, texts);
      out += "</fieldset>\n";
      return;
    case FieldType::File:
    case FieldType::Folder:
    case FieldType::Save:
    case FieldType::NewFolder:
      ChosenField(out, field, ids, texts, "path");
      return;
    case FieldType::Files:
    case FieldType::Folders:
      FilesField(out, field, ids, texts);
      return;
    case FieldType::List:
    case FieldType::Rows:
    case FieldType::Records:
      ListField(out, field, ids, texts);
      return;
    case FieldType::Font:
      ChosenField(out, field, ids, texts, "font");
      return;
    case FieldType::Hidden:
      out += "<input type=\"hidden\"";
      Attribute(out, "name", field.name);
      Attribute(out, "value", field.values.empty() ? std::string() : field.values.front());
      out += ">\n";
      return;
    case FieldType::Label:
      out += "<div class=\"field\">\n<p class=\"text\"";
      Attribute(out, "id", ids.control);
      out += ">" + Escaped(field.Label()) + "</p>\n";
      if (field.hint) out += "<p class=\"hint\" id=\"" + ids.hint + "\">" + Escaped(*field.hint) + "</p>\n";
      out += "</div>\n";
      return;
    case FieldType::Checkbox:
      Checkbox(out, field, ids, texts);
      return;
    case FieldType::Radio:
    case FieldType::Checks:
      ChoiceGroup(out, field, ids, texts);
      return;
    default:
      break;
  }
  out += "<div class=\"field\">\n<label for=\"" + ids.control + "\">" + LabelText(field, texts) + "</label>\n";
  if (field.type == FieldType::Textarea || field.type == FieldType::Json)
    TextArea(out, field, ids);
  else if (field.type == FieldType::Select)
    Select(out, field, ids, texts);
  else
    Input(out, field, ids);
  HintAndMessage(out, field, ids);
  out += "</div>\n";
}

constexpr std::string_view StyleSheet = R"(:root { color-scheme: light dark; }
body { margin: 0; padding: 12px 16px 0; font: 10pt system-ui, sans-serif; }
form { display: flex; flex-direction: column; gap: 10px; min-width: 18em; }
.columns { display: grid; grid-auto-flow: column; grid-auto-columns: minmax(min-content, 1fr); gap: 10px 20px;
           align-items: start; }
.field { display: flex; flex-direction: column; gap: 3px; margin: 0; }
.field.check { flex-direction: row; flex-wrap: wrap; align-items: center; gap: 6px; }
.field.check .hint, .field.check .error { flex-basis: 100%; }
fieldset.group { border: 1px solid GrayText; border-radius: 4px; padding: 6px 10px; }
.alternatives { display: flex; flex-direction: column; gap: 10px; }
fieldset.alternative { border: 0; margin: 0 0 0 12px; padding: 0; min-width: 0; }
legend { padding: 0 4px; }
label.choice { display: block; }
.chosen { display: flex; gap: 6px; }
.chosen input { flex: 1; }
ul.paths { margin: 0 0 6px; padding: 0; list-style: none; }
ul.paths li { overflow-wrap: anywhere; }
input:not([type=checkbox]):not([type=radio]):not([type=range]):not([type=color]), textarea, select {
  min-width: 16em; font: inherit; }
p { margin: 0; }
ul.choices { margin: 2px 0 0; padding: 2px 0; list-style: none; max-height: 10em; overflow-y: auto;
             border: 1px solid GrayText; border-radius: 4px; }
ul.choices li { padding: 2px 8px; cursor: default; }
ul.choices li[aria-selected=true] { background: Highlight; color: HighlightText; }
.hint { font-size: 90%; opacity: 0.75; }
p.text { white-space: pre-line; }
textarea.json { font-family: monospace; }
ol.items { margin: 0 0 6px; padding: 0; list-style: none; display: flex; flex-direction: column; gap: 4px; }
ol.items li { display: flex; gap: 4px; align-items: flex-start; }
ol.items input { flex: 1; }
ol.items input.name { flex: 0 1 40%; }
ol.items label.member { display: flex; flex-direction: column; gap: 2px; flex: 1; }
ol.items label.member input { flex: none; }
ol.items label.member input[type=checkbox] { align-self: flex-start; }
ol.items fieldset.member-group { display: flex; gap: 4px; flex: 2; margin: 0; padding: 2px 4px; }
ol.items fieldset.member-list, ol.items fieldset.member-records, ol.items fieldset.member-rows {
  flex: 2; margin: 0; padding: 2px 4px; }
ol.items fieldset.member-list { flex: 1; }
ol.values, ol.records, ol.pairs { margin: 0 0 4px; padding: 0; list-style: none; display: flex;
  flex-direction: column; gap: 2px; }
ol.records { gap: 4px; }
ol.records li, ol.pairs li { display: flex; gap: 4px; align-items: flex-start; }
ol.items div.member-switch { display: flex; flex-direction: column; gap: 2px; flex: 1; }
ol.items fieldset.member-alternative { border: 0; margin: 0; padding: 0; min-width: 0; display: flex; }
ol.items fieldset.member-alternative[hidden] { display: none; }
/* (A text's or number's label is the switch's: said, not shown again.) */
ol.items fieldset.member-alternative > label.member > span { position: absolute; width: 1px; height: 1px;
  overflow: hidden; clip: rect(0 0 0 0); white-space: nowrap; }
ol.items button { min-width: 2.2em; }
.required-mark { color: #c01c28; }
@media (prefers-color-scheme: dark) { .required-mark { color: #ff7b63; } }
.visually-hidden { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0);
                   white-space: nowrap; }
.error { font-size: 90%; color: #c01c28; }
@media (prefers-color-scheme: dark) { .error { color: #ff7b63; } }
[aria-invalid=true] { outline: 2px solid #c01c28; }
.time-left { margin-right: auto; align-self: center; }
.time-left.soon { color: #c01c28; font-weight: bold; }
@media (prefers-color-scheme: dark) { .time-left.soon { color: #ff7b63; } }
/* OK and Cancel stay in sight when the form is taller than the window. */
.buttons { display: flex; justify-content: flex-end; gap: 8px; padding: 4px 0 12px; position: sticky; bottom: 0;
           background: Canvas; }
button { min-width: 6em; font: inherit; }
)";

// Whether any field takes the focus: one the user fills in or chooses.
bool AnyControl(const std::vector<Field>& fields) {
  return std::any_of(fields.begin(), fields.end(), [](const Field& field) {
    if (field.type == FieldType::Group || field.type == FieldType::Alternatives || field.type == FieldType::Conditional)
      return AnyControl(field.members);
    return field.type != FieldType::Label && field.type != FieldType::Hidden;
  });
}

// The time left, counted down by the page's script from the end the window
// sets; a screen reader is told once, 20 seconds before the end, in the
// status region (not at every second).
void TimeLeft(std::string& out, const FormTexts& texts, bool moreTime) {
  out += "<p id=\"formsnare-time-left\" class=\"time-left\" hidden></p>\n";
  if (moreTime) out += "<button type=\"button\" class=\"more-time\">" + Escaped(texts.moreTime) + "</button>\n";
}

// What makes a button Cancel: it sends the cancel form's entry alone.
void CancelButton(std::string& out) {
  Attribute(out, "class", "cancel");
  Attribute(out, "form", "cancel");
  Attribute(out, "name", CancelEntryName);
  Attribute(out, "value", CancelEntryValue);
}

// Cancel, then OK, as they are drawn and as Tab reaches them. Enter in a
// one-line field still presses OK: Cancel belongs to a form of its own,
// which holds nothing else (it sends its entry alone, never what was
// typed), so OK is the first button of the fields' form. A form with
// nothing to fill in starts on OK, as a message dialog does.
void DefaultButtons(std::string& out, const FormTexts& texts, bool focusOk) {
  out += "<button type=\"submit\"";
  CancelButton(out);
  out += ">" + Escaped(texts.cancel) + "</button>\n";
  out += "<button type=\"submit\" class=\"ok\"";
  Flag(out, "autofocus", focusOk);
  out += ">" + Escaped(texts.ok) + "</button>\n";
}

// The caller's buttons, in its order. Enter in a one-line field presses the
// first that ends with 0 (the page's script sees to it, whichever comes
// first), and a form with nothing to fill in starts on it.
void OwnButtons(std::string& out, const std::vector<FormButton>& buttons, bool focusOk) {
  bool okSeen = false;
  for (const FormButton& button : buttons) {
    out += "<button type=\"submit\"";
    if (button.status == 1) {
      CancelButton(out);
    } else {
      const bool ok = button.status == 0 && !okSeen;
      okSeen = okSeen || ok;
      if (ok) Attribute(out, "class", "ok");
      Attribute(out, "name", ButtonEntryName);
      Attribute(out, "value", button.label);
      Flag(out, "formnovalidate", button.status != 0);
      Flag(out, "autofocus", ok && focusOk);
    }
    out += ">" + Escaped(button.label) + "</button>\n";
  }
}

}  // namespace

std::string BuildFormPage(const std::vector<Field>& fields, const FormTexts& texts, const PathPlaces& places,
                          const FormLayout& layout) {
  std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta name=\"color-scheme\" content=\"light dark\">\n";
  out += "<title>" + Escaped(texts.title) + "</title>\n<style>\n";
  out += StyleSheet;
  out += "</style>\n</head>\n<body>\n<form method=\"post\" novalidate";
  Attribute(out, "data-too-short", texts.tooShort);
  Attribute(out, "data-too-long", texts.tooLong);
  Attribute(out, "data-choose-one", texts.chooseOne);
  Attribute(out, "data-four-digit-year", texts.fourDigitYear);
  Attribute(out, "data-date-format", texts.dates.date);
  Attribute(out, "data-time-format", texts.dates.time);
  Attribute(out, "data-time-seconds-format", texts.dates.timeWithSeconds);
  Attribute(out, "data-am", texts.dates.am);
  Attribute(out, "data-pm", texts.dates.pm);
  Attribute(out, "data-date-letters", texts.dateLetters);
  Attribute(out, "data-not-a-date", texts.notADate);
  Attribute(out, "data-not-a-time", texts.notATime);
  Attribute(out, "data-not-a-date-time", texts.notADateTime);
  Attribute(out, "data-too-early", texts.tooEarly);
  Attribute(out, "data-too-late", texts.tooLate);
  Attribute(out, "data-off-step", texts.offStep);
  Attribute(out, "data-not-json", texts.notJson);
  Attribute(out, "data-not-unique", texts.notUnique);
  Attribute(out, "data-not-format", texts.notFormat);
  Attribute(out, "data-no-match", texts.noMatch);
  Attribute(out, "data-too-low", texts.tooLow);
  Attribute(out, "data-too-high", texts.tooHigh);
  Attribute(out, "data-not-multiple", texts.notMultiple);
  Attribute(out, "data-not-whole", texts.notWhole);
  Attribute(out, "data-too-few", texts.tooFew);
  Attribute(out, "data-too-many", texts.tooMany);
  Attribute(out, "data-one-to-mend", texts.oneToMend);
  Attribute(out, "data-closes-in", texts.closesIn);
  Attribute(out, "data-closing-soon", layout.moreTime ? texts.closingSoonMore : texts.closingSoon);
  Attribute(out, "data-no-file", texts.noFile);
  Attribute(out, "data-no-folder", texts.noFolder);
  Attribute(out, "data-not-a-file", texts.notAFile);
  Attribute(out, "data-not-a-folder", texts.notAFolder);
  Attribute(out, "data-no-parent", texts.noParent);
  Attribute(out, "data-replace", texts.replace);
  Attribute(out, "data-some-to-mend", texts.someToMend);
  if (!places.folder.empty()) Attribute(out, "data-folder", places.folder);
  if (!places.home.empty()) Attribute(out, "data-home", places.home);
  out += ">\n";
  size_t count = 0;
  auto field = fields.begin();
  for (; field != fields.end() && field->aboveColumns; ++field) OneField(out, *field, count, texts);
  const bool inColumns = layout.columns > 1;
  if (inColumns) {
    // Column by column: as many rows as it takes to hold the shown fields.
    const auto shown = std::count_if(field, fields.end(), [](const Field& f) { return f.type != FieldType::Hidden; });
    const long rows = std::max<long>(1, (shown + layout.columns - 1) / layout.columns);
    out += "<div class=\"columns\" style=\"grid-template-rows: repeat(" + std::to_string(rows) + ", auto)\">\n";
  }
  for (; field != fields.end(); ++field) OneField(out, *field, count, texts);
  if (inColumns) out += "</div>\n";
  // What is wrong with the values as a whole, when OK was refused for it.
  out += "<p class=\"error\" id=\"formsnare-problems\" hidden></p>\n";
  out += "<div class=\"buttons\">\n";
  if (layout.timeLeft) TimeLeft(out, texts, layout.moreTime);
  if (layout.buttons.empty())
    DefaultButtons(out, texts, !AnyControl(fields));
  else
    OwnButtons(out, layout.buttons, !AnyControl(fields));
  out += "</div>\n</form>\n";
  out += "<form id=\"cancel\" method=\"post\"></form>\n";
  // Where a refused OK is told to a screen reader.
  out += "<p id=\"formsnare-status\" class=\"visually-hidden\" role=\"status\"></p>\n<script>\n";
  out += FormDatesScript;
  out += FormChecksScript;
  out += FormChoicesScript;
  out += FormListsScript;
  out += "</script>\n</body>\n</html>\n";
  return out;
}

}  // namespace formsnare
