#include "cli/field_options.h"

#include <algorithm>
#include <array>

#include <glib.h>

#include "cli/number_or.h"
#include "cli/options.h"
#include "cli/translation.h"
#include "form/value_syntax.h"
#include "system/ascii_text.h"

namespace formsnare {

namespace {

// Options that stand alone and options that take a value.
constexpr std::array<std::string_view, 3> FieldFlags{"--required", "--readonly", "--multiple"};
constexpr std::array<std::string_view, 15> FieldValues{
    "--label",     "--value",     "--placeholder", "--hint", "--pattern", "--min",     "--max",    "--step",
    "--minlength", "--maxlength", "--option",      "--rows", "--accept",  "--invalid", "--suggest"};

bool IsFlag(std::string_view name) { return std::find(FieldFlags.begin(), FieldFlags.end(), name) != FieldFlags.end(); }

// The page is UTF-8: a text that is not would reach the user garbled.
void RequireUtf8(const std::string& text, const std::string& option) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
    throw UsageError(Printf(_("%s: the text is not valid UTF-8"), option.c_str()));
}

// The digit test refuses signs and blanks, so "-1" and " 5" fail whatever ReadInteger makes of
// them. The text returned is written anew from the number, not copied from the value.
std::string Count(const std::string& name, const std::string& value) {
  const auto number = ReadInteger(value);
  if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || !number)
    throw UsageError(Printf(_("%s needs a whole number, not '%s'"), name.c_str(), value.c_str()));
  return std::to_string(*number);
}

// --accept=.pdf,image/*: file name endings and types, as HTML's accept.
std::string Accept(const std::string& value) {
  size_t start = 0;
  for (;;) {
    const size_t comma = value.find(',', start);
    std::string item = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // For an item of blanks alone find_first_not_of gives npos, which erases it whole; the next
    // line then adds 1 to npos, gets 0 and has nothing left to erase.
    item.erase(0, item.find_first_not_of(' '));
    item.erase(item.find_last_not_of(' ') + 1);
    const bool ending = item.size() > 1 && item[0] == '.';
    const size_t slash = item.find('/');
    const bool type = slash != std::string::npos && slash > 0 && slash + 1 < item.size();
    if (!ending && !type)
      throw UsageError(
          Printf(_("--accept takes file name endings and types, such as .pdf,image/*: not '%s'"), item.c_str()));
    // The list goes back as it was given, blanks included; the trimmed items serve the test alone.
    if (comma == std::string::npos) return value;
    start = comma + 1;
  }
}

std::string TypeList() {
  std::string list;
  for (std::string_view name : FieldTypeNames()) {
    if (!list.empty()) list += ", ";
    list += name;
  }
  return list;
}

// What a syntax asks for, as the end of "--value=X is not ...".
const char* WhatIsAsked(ValueSyntax syntax) {
  switch (syntax) {
    case ValueSyntax::Number:
      return _("a number");
    case ValueSyntax::Whole:
      return _("a whole number");
    case ValueSyntax::Date:
      return _("a date (YYYY-MM-DD)");
    case ValueSyntax::Time:
      return _("a time of day (HH:MM or HH:MM:SS)");
    case ValueSyntax::DateTime:
      return _("a date and time (YYYY-MM-DDTHH:MM)");
    case ValueSyntax::Colour:
      return _("a colour (#rrggbb)");
    case ValueSyntax::AnyText:
    case ValueSyntax::OneLine:
      break;
  }
  return "";
}

// A value the field's control could not hold would be shown empty, or
// not at all, without a word: each given value, and the bounds, are
// written as the control reads them, and the value lies within them.
// `option`: how the caller gave the values (--value, or --fill=NAME).
void CheckValues(const Field& field, const std::string& option = "--value") {
  const ValueSyntax syntax = SyntaxOf(field.type);
  const char* name = field.name.c_str();
  auto check = [&](const std::string& given, const std::string& text) {
    if (Holds(syntax, text)) return;
    if (syntax == ValueSyntax::OneLine)
      throw UsageError(Printf(_("%s of the field %s holds a line break, and the field has one line (a textarea has "
                                "several)"),
                              given.c_str(), name));
    throw UsageError(Printf(_("%s=%s is not %s (field %s)"), given.c_str(), text.c_str(), WhatIsAsked(syntax), name));
  };
  for (const std::string& value : field.values) check(option, value);
  if (syntax == ValueSyntax::AnyText || syntax == ValueSyntax::OneLine || syntax == ValueSyntax::Colour) return;
  // A slider without bounds goes from 0 to 100, and holds nothing outside.
  std::optional<std::string> min = field.min, max = field.max;
  if (field.type == FieldType::Range) {
    if (!min) min = "0";
    if (!max) max = "100";
  }
  if (min) check("--min", *min);
  if (max) check("--max", *max);
  if (min && max && Before(syntax, *max, *min))
    throw UsageError(Printf(_("--max=%s is less than --min=%s (field %s)"), max->c_str(), min->c_str(), name));
  for (const std::string& value : field.values) {
    if (min && Before(syntax, value, *min))
      throw UsageError(
          Printf(_("%s=%s is less than --min=%s (field %s)"), option.c_str(), value.c_str(), min->c_str(), name));
    if (max && Before(syntax, *max, value))
      throw UsageError(
          Printf(_("%s=%s is greater than --max=%s (field %s)"), option.c_str(), value.c_str(), max->c_str(), name));
  }
}

void CheckWhole(const Field& field) {
  const bool choosing =
      field.type == FieldType::Select || field.type == FieldType::Radio || field.type == FieldType::Checks;
  const std::string name(field.name), type(FieldTypeName(field.type));
  if ((choosing || field.type == FieldType::Combo) && field.choices.empty())
    throw UsageError(Printf(_("the %s field %s needs at least one --option"), type.c_str(), name.c_str()));
  const bool several = field.type == FieldType::Checks || SeveralPaths(field.type) ||
                       (field.type == FieldType::Select && field.multiple);
  if (field.values.size() > 1 && !several)
    throw UsageError(
        Printf(_("the field %s takes one --value: only checks, files, folders and a --multiple select take more"),
               name.c_str()));
  if (field.type == FieldType::Checkbox && !field.values.empty() && field.values.front() != "on")
    throw UsageError(Printf(_("a checkbox is checked by --value=on, not '%s' (field %s)"), field.values.front().c_str(),
                            name.c_str()));
  if (!choosing) {
    if (field.type != FieldType::Checkbox) CheckValues(field);
    return;
  }
  for (const std::string& value : field.values) {
    const bool offered = std::any_of(field.choices.begin(), field.choices.end(),
                                     [&](const FieldChoice& choice) { return choice.value == value; });
    if (!offered)
      throw UsageError(Printf(_("--value=%s is not one of the options of the field %s"), value.c_str(), name.c_str()));
  }
}

}  // namespace

bool FieldOptions::Describes(std::string_view name) {
  return IsFlag(name) || std::find(FieldValues.begin(), FieldValues.end(), name) != FieldValues.end();
}

void FieldOptions::Begin(const std::string& text, bool hasValue) {
  if (!fields_.empty()) CheckWhole(fields_.back());
  // The type follows the last ":", so a name may hold one (give the type then).
  const size_t colon = text.rfind(':');
  Field field;
  // For "a:b:email" the last colon is at 3, giving the name "a:b" and the type email. Without a
  // colon, npos makes the whole text the name and the type stays at Field's default.
  field.name = text.substr(0, colon);
  if (!hasValue || field.name.empty())
    throw UsageError(Printf(_("--field needs a name: --field=NAME[:TYPE], not '%s'"), text.c_str()));
  RequireUtf8(text, "--field");
  if (colon != std::string::npos) {
    const std::string typeName = text.substr(colon + 1);
    const auto type = FieldTypeNamed(typeName);
    if (!type)
      throw UsageError(Printf(_("unknown field type '%s' in --field=%s (the types: %s)"), typeName.c_str(),
                              text.c_str(), TypeList().c_str()));
    field.type = *type;
  }
  fields_.push_back(std::move(field));
  // Repeats are tracked per field, so the next field may be given --label again.
  seen_.clear();
}

void FieldOptions::Read(const std::string& name, bool hasValue, const std::string& value) {
  if (fields_.empty())
    throw UsageError(Printf(_("%s describes the --field before it, and there is none"), name.c_str()));
  Field& field = fields_.back();
  const std::string option = name.substr(2);
  if (!FieldTypeTakes(field.type, option))
    throw UsageError(Printf(_("%s does not apply to the %s field %s"), name.c_str(),
                            std::string(FieldTypeName(field.type)).c_str(), field.name.c_str()));
  const bool repeatable = name == "--value" || name == "--option" || name == "--suggest";
  if (!repeatable) {
    if (std::find(seen_.begin(), seen_.end(), name) != seen_.end())
      throw UsageError(Printf(_("%s is given twice for the field %s"), name.c_str(), field.name.c_str()));
    seen_.push_back(name);
  }
  if (IsFlag(name)) {
    if (hasValue) throw UsageError(Printf(_("%s takes no value"), name.c_str()));
  } else {
    if (!hasValue) throw UsageError(Printf(_("%s needs a value: %s=VALUE"), name.c_str(), name.c_str()));
    RequireUtf8(value, name);
  }

  if (name == "--required")
    field.required = true;
  else if (name == "--readonly")
    field.readOnly = true;
  else if (name == "--multiple")
    field.multiple = true;
  else if (name == "--label")
    field.label = value;
  else if (name == "--value")
    field.values.push_back(value);
  else if (name == "--placeholder")
    field.placeholder = value;
  else if (name == "--hint")
    field.hint = value;
  else if (name == "--pattern")
    field.pattern = value;
  else if (name == "--min")
    field.min = value;
  else if (name == "--max")
    field.max = value;
  else if (name == "--step")
    field.step = value;
  else if (name == "--minlength")
    field.minLength = Count(name, value);
  else if (name == "--maxlength")
    field.maxLength = Count(name, value);
  else if (name == "--rows")
    field.rows = std::stoi(Count(name, value));
  else if (name == "--accept")
    field.accept = Accept(value);
  else if (name == "--invalid")
    field.invalid = value;
  else if (name == "--suggest")
    field.suggestions.push_back(value);
  else if (name == "--option") {
    // VALUE=LABEL: the value up to the first "=", shown as the label.
    const size_t equals = value.find('=');
    if (equals == std::string::npos)
      field.choices.push_back({value, value});
    else
      field.choices.push_back({value.substr(0, equals), value.substr(equals + 1)});
  }
}

void FieldOptions::CheckFill(const std::vector<Field>& fields, const std::string& name, const std::string& value) {
  // Empty clears a field, whatever it holds.
  if (value.empty()) return;
  for (const Field& field : fields) {
    if (field.type == FieldType::Group) {
      CheckFill(field.members, name, value);
      continue;
    }
    if (field.name != name) continue;
    Field filled = field;
    filled.values = {value};
    const std::string option = "--fill=" + name;
    const bool choosing =
        field.type == FieldType::Select || field.type == FieldType::Radio || field.type == FieldType::Checks;
    if (choosing || field.type == FieldType::Checkbox) {
      const bool offered = field.type == FieldType::Checkbox
                               ? value == "on"
                               : std::any_of(field.choices.begin(), field.choices.end(),
                                             [&](const FieldChoice& choice) { return choice.value == value; });
      if (!offered)
        throw UsageError(
            Printf(_("%s=%s is not one of the values of the field %s"), option.c_str(), value.c_str(), name.c_str()));
    } else {
      CheckValues(filled, option);
    }
  }
}

std::vector<Field> FieldOptions::Finish() {
  if (!fields_.empty()) CheckWhole(fields_.back());
  // Each field is its own entry: a name given twice would share the values,
  // and the cancel entry's name would turn OK into Cancel.
  for (size_t i = 0; i < fields_.size(); ++i) {
    const std::string& name = fields_[i].name;
    if (AsciiLowercase(name) == "_action_")
      throw UsageError(Printf(_("--field=%s: _ACTION_ is the name of the program's own entry"), name.c_str()));
    // The browser sends its encoding's name for such a field.
    if (AsciiLowercase(name) == "_charset_" && fields_[i].type == FieldType::Hidden)
      throw UsageError(Printf(_("--field=%s: a hidden field named _charset_ sends the form's encoding, not its value"),
                              name.c_str()));
    for (size_t j = 0; j < i; ++j)
      if (fields_[j].name == name) throw UsageError(Printf(_("the field name %s is given twice"), name.c_str()));
  }
  return std::move(fields_);
}

}  // namespace formsnare
