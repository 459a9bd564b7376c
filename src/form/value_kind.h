// What a field's value becomes in the JSON result's "values": the one idea
// of a value's kind, which the schema reader sets, the form's fields carry
// and the result's writer reads.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formsnare {

enum class ValueKind {
  Text,     // a string; absent when empty
  Number,   // a number (an integer when it is one); absent when empty
  Boolean,  // true when the field was sent at all (a check box)
  Truth,    // "true" or "false" sent: true or false; absent when empty
  List,     // every value sent under the name, in order, each as `item` says; absent when none
  Object,   // a group of values: an object, which its members fill in
  Json,     // JSON text, as the value it writes; absent when empty
  Nothing,  // shown only: never in the values
};

// A switch among a schema's alternatives is sent as the property's name
// with this after it ("port.choice"); the alternatives as the property.
inline constexpr std::string_view SwitchSuffix = ".choice";

struct ExpectedValue {
  std::string name;  // what the form sends it as
  ValueKind kind = ValueKind::Text;
  ValueKind item = ValueKind::Text;    // a list's values: Text, Number or Truth
  std::vector<std::string> path = {};  // where it goes in the values: the name when empty
  bool always = false;                 // a list: there, empty, when nothing was sent
  bool whole = false;                  // the values themselves (a document sent as JSON text)
  bool emptyIsNull = false;            // a value left empty is null, not absent
  bool startedAbsent = false;          // the document the form started from has no such member
  bool emptyIsText = false;            // a text left empty is "" (as the document had it), not absent
  bool typedAsJson = false;            // JSON text the user types, whose formats no control checks
  bool keptWhenHidden = false;         // a hidden condition's value the document has stays
  // An alternative's (or a condition's): there only when each switch it is
  // inside (the entry of a condition) was sent as this, outermost first.
  std::vector<std::pair<std::string, std::string>> when = {};
};

}  // namespace formsnare
