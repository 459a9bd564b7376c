// A form field as the caller describes it (on the command line or in a JSON
// Schema): its name, its kind and what it shows, allows and starts with.
// The page built from a list of them is the form the user fills in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "form/value_kind.h"

namespace formsnare {

enum class FieldType {
  Text,
  Password,
  Textarea,
  Email,
  Url,
  Tel,
  Number,
  Integer,
  Range,
  Date,
  Time,
  DateTime,
  Color,
  Font,      // a font as Pango names it ("Sans Bold 12"), typed or chosen in the program's font chooser
  Checkbox,  // sends "on" when checked
  Select,
  Combo,  // a text field with a list of choices to pick from, or any text typed
  Radio,
  Checks,     // a group of check boxes: several values under one name
  File,       // a file's full path, typed or chosen in the program's chooser
  Files,      // several files' full paths, chosen: several values under one name
  Folder,     // a folder's full path, typed or chosen
  Save,       // the full path of a file to write: its folder exists, an existing file is confirmed
  NewFolder,  // the full path of a folder to create (by the caller): its parent exists
  Folders,    // several folders' full paths, chosen: several values under one name
  Hidden,
  Label,    // text shown, no value
  Group,    // a schema's nested object: its members in a group of their own, no value itself
  Json,     // a schema's part the form has no control for: its value as JSON text
  List,     // a schema's list of texts or numbers the user edits: several values under one name
  Rows,     // a schema's object of name–value rows the user edits: sent as JSON text
  Records,  // a schema's list of objects the user edits: sent as JSON text
  // A schema's anyOf or oneOf: a switch (sent as its alternative's number)
  // among the alternatives' fields, its members, of which only the chosen
  // one is sent.
  Alternatives,
  // A schema's "then" or "else" that adds properties: their fields, shown
  // (and sent, with a hidden entry of its name) while its "if" holds, or
  // does not, for the values of the fields it names.
  Conditional,
};

// The type's name on the command line ("text", "datetime", ...), and back.
std::string_view FieldTypeName(FieldType type);
std::optional<FieldType> FieldTypeNamed(std::string_view name);
// Every type's name, in the order --help lists them.
std::vector<std::string_view> FieldTypeNames();

struct FieldChoice {
  std::string value;
  std::string label;  // the value when none is given
};

struct Field {
  std::string name;  // what the form sends it as
  FieldType type = FieldType::Text;
  std::optional<std::string> label;  // the name when none is given
  std::vector<std::string> values;   // initial value(s): several for checks, files and a multiple select
  std::optional<std::string> placeholder, hint, pattern, min, max, step, minLength, maxLength, accept, invalid;
  std::vector<FieldChoice> choices;
  std::vector<std::string> suggestions;  // a text field's completions, offered as the user types
  bool required = false;
  bool readOnly = false;
  bool multiple = false;
  std::optional<int> rows;
  bool autofocus = false;
  // The text above the form: across all its columns, not in one of them.
  bool aboveColumns = false;

  // A schema's checks, which HTML's attributes do not make: a pattern found
  // anywhere in the value (an ECMAScript regular expression), bounds the
  // value must lie strictly within, a decimal the value is a whole multiple
  // of, a whole number (1.0 counts), how many choices may be made.
  std::optional<std::string> searchPattern, exclusiveMin, exclusiveMax, multipleOf, minItems, maxItems;
  // A schema's "format" the page checks a text against ("ipv4", "uuid", ...).
  std::optional<std::string> format;
  bool whole = false;
  // A schema's required list is there, empty, when nothing is chosen (its
  // minItems counts then too); an optional one is left out.
  bool listRequired = false;
  // A schema's "date-time" and "time" carry an offset from UTC: the
  // default's own ("+05:30", "Z") when it has one, else the user's.
  bool withZone = false;
  std::optional<std::string> zone;

  // Where the value goes in the JSON result's "values" (a schema's nested
  // object): empty for the name itself.
  std::vector<std::string> path;
  // The document as a whole (a schema's JSON text field that stands for
  // all of it): its value is the values themselves.
  bool wholeDocument = false;
  // Left empty, the value is JSON's null (a schema's type that allows it).
  bool emptyIsNull = false;
  // The document the form started from (--values) has no member here (a
  // schema's optional object, or check box without a default, is as good
  // as absent from the start); has an empty text here, which a text left
  // empty stays.
  bool startedAbsent = false;
  bool emptyIsText = false;
  // A group that repeats one it is in (a schema's object that holds
  // itself): shown folded, for the user to open.
  bool folded = false;
  // A value of a conditional block whose condition did not hold for the
  // document the form started from: what the document has there stays
  // while the block is hidden.
  bool keptWhenHidden = false;
  // What its value is in the JSON result's "values" when a schema says more
  // than the field's type does (a choice among numbers, say): Text, Number
  // or Truth; the field's type decides when unset.
  std::optional<ValueKind> kind;
  std::vector<Field> members;  // a group's
  // A list's: what each of its values is (one field, named as the list),
  // and whether no value may come twice; rows': their names' field, then
  // their values'; a list of objects': a field for each of the objects'
  // properties (named as the property).
  std::vector<Field> item;
  bool unique = false;
  // A conditional's: {"tests": [{"field": NAME, "in": [TEXT, ...], "empty":
  // TEXT} or {"field": NAME, "filled": true}, each with the member's "path"
  // ...], "holds": true for "then", false for "else"}, as the page reads it.
  std::string condition;

  const std::string& Label() const { return label ? *label : name; }
  // A list of objects' whose entries are each one of several alternatives
  // (a switch that is the entry itself, not one of its members).
  bool EntryIsASwitch() const {
    return item.size() == 1 && item.front().type == FieldType::Alternatives && item.front().path.empty();
  }
};

// A zoned time's first value with its offset from UTC ("+01:00", "Z") moved
// into `zone`: the field shows the local time, and the page adds the offset
// back when the form is sent. A value with no offset leaves `zone` unset.
void MoveZoneOut(Field& field);

// A path field of one path (file, folder, save, newfolder), and one of
// several (files, folders).
bool OnePath(FieldType type);
bool SeveralPaths(FieldType type);

// Which field options a type takes (an option's name without "--", as
// "pattern" or "rows"): the others are a mistake in the caller's command.
bool FieldTypeTakes(FieldType type, std::string_view option);

}  // namespace formsnare
