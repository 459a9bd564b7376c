/*
 * Ties each field type to its written name and decides which options a type accepts. One table
 * serves the name lookups in both directions and the list of names, so they cannot disagree. The
 * option rules rest on small groupings of types, some of them shared with other files. Separately,
 * a time value can be split into the time itself and its offset.
 */
#include "form/field.h"

#include <algorithm>
#include <array>

namespace formsnare {

namespace {

struct TypeName {
  FieldType type;
  std::string_view name;
};

// The count must match the rows: with fewer rows than 27, the spare entries would have an empty
// name, and looking up an empty name would find one. Types built only from a schema, such as Json,
// Rows or Group, have no row, so no name leads to them.
constexpr std::array<TypeName, 27> TypeNames{{
    {FieldType::Text, "text"},           {FieldType::Password, "password"}, {FieldType::Textarea, "textarea"},
    {FieldType::Email, "email"},         {FieldType::Url, "url"},           {FieldType::Tel, "tel"},
    {FieldType::Number, "number"},       {FieldType::Integer, "integer"},   {FieldType::Range, "range"},
    {FieldType::Date, "date"},           {FieldType::Time, "time"},         {FieldType::DateTime, "datetime"},
    {FieldType::Color, "color"},         {FieldType::Font, "font"},         {FieldType::Checkbox, "checkbox"},
    {FieldType::Select, "select"},       {FieldType::Combo, "combo"},       {FieldType::Radio, "radio"},
    {FieldType::Checks, "checks"},       {FieldType::File, "file"},         {FieldType::Files, "files"},
    {FieldType::Folder, "folder"},       {FieldType::Folders, "folders"},   {FieldType::Save, "save"},
    {FieldType::NewFolder, "newfolder"}, {FieldType::Hidden, "hidden"},     {FieldType::Label, "label"},
}};

bool OneLineText(FieldType type) {
  return type == FieldType::Text || type == FieldType::Password || type == FieldType::Email || type == FieldType::Url ||
         type == FieldType::Tel || type == FieldType::Combo;
}

// Dates and times belong here because they too take min, max and step.
bool Numeric(FieldType type) {
  return type == FieldType::Number || type == FieldType::Integer || type == FieldType::Range ||
         type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime;
}

bool Choosing(FieldType type) {
  return type == FieldType::Select || type == FieldType::Radio || type == FieldType::Checks;
}

}  // namespace

bool OnePath(FieldType type) {
  return type == FieldType::File || type == FieldType::Folder || type == FieldType::Save ||
         type == FieldType::NewFolder;
}

bool SeveralPaths(FieldType type) { return type == FieldType::Files || type == FieldType::Folders; }

void MoveZoneOut(Field& field) {
  // With no value, any zone already set stays as it was.
  if (field.values.empty()) return;
  std::string& time = field.values.front();
  // The offset comes after the time's first colon: "2026-12-18T09:30:00+01:00".
  const size_t colon = time.find(':');
  // Searching from the colon skips the hyphens of the date. In the example the colon is at 13 and
  // the plus at 19, so the zone becomes "+01:00" and "2026-12-18T09:30:00" remains.
  const size_t at = colon == std::string::npos ? colon : time.find_first_of("Zz+-", colon);
  field.zone = at != std::string::npos ? std::optional<std::string>(time.substr(at)) : std::nullopt;
  // With no offset, the position is npos, which erase would reject by throwing; the text's size
  // makes it erase nothing.
  time.erase(std::min(at, time.size()));
}

std::string_view FieldTypeName(FieldType type) {
  for (const TypeName& entry : TypeNames)
    if (entry.type == type) return entry.name;
  // Empty for a type without a row in the table.
  return {};
}

std::optional<FieldType> FieldTypeNamed(std::string_view name) {
  for (const TypeName& entry : TypeNames)
    if (entry.name == name) return entry.type;
  return std::nullopt;
}

std::vector<std::string_view> FieldTypeNames() {
  std::vector<std::string_view> names;
  names.reserve(TypeNames.size());
  for (const TypeName& entry : TypeNames) names.push_back(entry.name);
  return names;
}

// An option not named below is refused for every type. A label takes "hint" but not "value"; a
// hidden field the reverse.
bool FieldTypeTakes(FieldType type, std::string_view option) {
  const bool shown = type != FieldType::Hidden;
  const bool holdsValue = type != FieldType::Label;
  const bool typed = OneLineText(type) || type == FieldType::Textarea;
  if (option == "label" || option == "hint") return shown;
  if (option == "value") return holdsValue;
  if (option == "invalid") return shown && holdsValue;
  if (option == "required") return shown && holdsValue && type != FieldType::Range && type != FieldType::Color;
  if (option == "readonly") return typed || (Numeric(type) && type != FieldType::Range);
  if (option == "placeholder")
    return typed || type == FieldType::Number || type == FieldType::Integer || OnePath(type) || type == FieldType::Font;
  if (option == "pattern") return OneLineText(type);
  if (option == "minlength" || option == "maxlength") return typed;
  if (option == "min" || option == "max" || option == "step") return Numeric(type);
  if (option == "option") return Choosing(type) || type == FieldType::Combo;
  // A combo is left out because its entries come through "option".
  if (option == "suggest") return OneLineText(type) && type != FieldType::Password && type != FieldType::Combo;
  if (option == "multiple") return type == FieldType::Select;
  if (option == "rows") return type == FieldType::Textarea;
  if (option == "accept") return type == FieldType::File || type == FieldType::Files || type == FieldType::Save;
  return false;
}

}  // namespace formsnare
