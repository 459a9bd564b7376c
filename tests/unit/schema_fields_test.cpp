// A form from a JSON Schema and a ui-schema: the fields the schema's
// properties become, the checks each carries, and every document the program
// cannot build a whole form from refused with a line that says what and where.
#include <functional>

#include <gtest/gtest.h>

#include "form/document_values.h"
#include "form/field_values.h"
#include "form/form_error.h"
#include "form/schema_fields.h"

namespace formsnare {

namespace {

std::string Describe(const std::vector<Field>& fields) {
  std::string out;
  for (const Field& field : fields) {
    out += field.name + ":" +
           (field.type == FieldType::Group          ? "group"
            : field.type == FieldType::Alternatives ? "switch"
            : field.type == FieldType::Conditional  ? "when"
            : field.type == FieldType::Json         ? "json"
                                                    : std::string(FieldTypeName(field.type)));
    if (field.required) out += " required";
    out += "\n";
    if (!field.members.empty()) out += Describe(field.members);
  }
  return out;
}

TEST(SchemaFormTest, PropertiesBecomeFieldsInOrder) {
  const SchemaForm form = ReadSchemaForm(R"({
    "$schema": "https://json-schema.org/draft/2020-12/schema", "title": "Account", "description": "Who",
    "type": "object", "required": ["login", "size"],
    "properties": {
      "login": {"type": "string", "pattern": "^[a-z]+$", "minLength": 2, "writeOnly": false},
      "pin": {"type": "string", "writeOnly": true},
      "mail": {"type": "string", "format": "email"},
      "when": {"type": "string", "format": "date-time", "default": "2026-12-18T09:30:00+01:00"},
      "size": {"oneOf": [{"const": 1, "title": "Small"}, {"const": 2, "title": "Large"}]},
      "age": {"type": "integer", "minimum": 0, "exclusiveMaximum": 150},
      "ok": {"type": "boolean", "default": true},
      "tags": {"type": "array", "items": {"enum": ["a", "b"]}, "maxItems": 1},
      "home": {"$ref": "#/$defs/place", "title": "Home"}
    },
    "$defs": {"place": {"type": "object", "properties": {"path": {"type": "string"}}, "required": ["path"]}}
  })",
                                         R"({"ui:order": ["size", "*"], "pin": {"ui:widget": "password"},
                                             "home": {"path": {"ui:widget": "folder"}}})");
  EXPECT_EQ(form.title, "Account");
  EXPECT_EQ(Describe(form.fields),
            ":label\nsize:select required\nlogin:text required\npin:password\nmail:email\nwhen:datetime\nage:integer\n"
            "ok:checkbox\ntags:checks\nhome:group\nhome.path:folder required\n");
  const Field& size = form.fields[1];
  ASSERT_EQ(size.choices.size(), 2u);  // required: no empty choice
  EXPECT_EQ(size.choices[0].value, "1");
  EXPECT_EQ(size.choices[0].label, "Small");
  const Field& login = form.fields[2];
  EXPECT_EQ(login.searchPattern, "^[a-z]+$");
  EXPECT_FALSE(login.pattern);  // HTML's would be anchored
  EXPECT_EQ(login.minLength, "2");
  const Field& when = form.fields[5];
  EXPECT_TRUE(when.withZone);
  EXPECT_EQ(when.values, std::vector<std::string>{"2026-12-18T09:30:00"});
  EXPECT_EQ(when.zone, "+01:00");
  const Field& age = form.fields[6];
  EXPECT_TRUE(age.whole);
  EXPECT_EQ(age.step, "any");
  EXPECT_EQ(age.min, "0");
  EXPECT_EQ(age.exclusiveMax, "150");
  EXPECT_EQ(form.fields[7].values, std::vector<std::string>{"on"});
  EXPECT_EQ(form.fields[8].maxItems, "1");
  EXPECT_EQ(form.fields[9].label, "Home");  // the title beside $ref
  EXPECT_EQ(form.fields[9].members[0].path, (std::vector<std::string>{"home", "path"}));

  std::string kinds;
  for (const ExpectedValue& value : ExpectedValues(form.fields))
    kinds += value.name + "=" + "TNBbLOJX"[static_cast<int>(value.kind)] + " ";
  EXPECT_EQ(kinds, "=X size=N login=T pin=T mail=T when=T age=N ok=B tags=L home=O home.path=T ");
}

// An array of texts or numbers is a list the user edits: its entries are
// the item's kind of field, with the item's checks, sent under the list's
// name; the values are a list of that kind.
TEST(SchemaFormTest, ArraysOfTextsOrNumbersAreListsToEdit) {
  const SchemaForm form = ReadSchemaForm(R"({"properties": {
      "tags": {"type": "array", "items": {"type": "string", "pattern": "^[a-z]+$", "maxLength": 8},
               "uniqueItems": true, "default": ["a", "b"], "maxItems": 5},
      "ports": {"type": "array", "items": {"type": "integer", "exclusiveMinimum": 0}},
      "mails": {"type": "array", "items": {"type": "string", "format": "email"}}}})",
                                         std::nullopt);
  ASSERT_EQ(form.fields.size(), 3u);
  const Field& tags = form.fields[0];
  EXPECT_EQ(tags.type, FieldType::List);
  EXPECT_TRUE(tags.unique);
  EXPECT_EQ(tags.values, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(tags.maxItems, "5");
  ASSERT_EQ(tags.item.size(), 1u);
  EXPECT_EQ(tags.item[0].searchPattern, "^[a-z]+$");
  EXPECT_EQ(tags.item[0].maxLength, "8");
  EXPECT_EQ(form.fields[1].item[0].type, FieldType::Integer);
  EXPECT_EQ(form.fields[1].item[0].exclusiveMin, "0");
  EXPECT_EQ(form.fields[2].item[0].type, FieldType::Email);
  std::string kinds;
  for (const ExpectedValue& value : ExpectedValues(form.fields))
    kinds +=
        value.name + "=" + "TNBbLOJX"[static_cast<int>(value.kind)] + "TNBbLOJX"[static_cast<int>(value.item)] + " ";
  EXPECT_EQ(kinds, "tags=LT ports=LN mails=LT ");
  EXPECT_EQ(form.warnings, std::vector<std::string>{});
}

// "allOf" merges its parts: an object made of a definition and more
// properties of its own, a property two parts describe checked by both,
// the required names of every part; an annotation stays as first given.
// anyOf and oneOf of alternatives: a switch among each one's own fields,
// named as the property (only the chosen one is sent); alternatives that
// only check leave the field as it is; a value or null is that value.
TEST(SchemaFormTest, AlternativesAreASwitch) {
  const SchemaForm form = ReadSchemaForm(R"({"properties": {
      "port": {"title": "Port", "anyOf": [{"type": "integer", "minimum": 1}, {"const": "auto", "title": "Automatic"}],
               "default": "auto"},
      "where": {"oneOf": [{"type": "string", "format": "uri"},
                          {"type": "object", "properties": {"host": {"type": "string"}, "tls": {"type": "boolean"}}}]},
      "name": {"type": "string", "anyOf": [{"minLength": 2}, {"pattern": "^x"}]},
      "note": {"anyOf": [{"type": "string"}, {"type": "null"}]}},
    "required": ["note"]})",
                                         std::nullopt);
  EXPECT_EQ(Describe(form.fields),
            "port.choice:switch\nport:integer\nport:select\n"
            "where.choice:switch\nwhere:url\nwhere:group\nwhere.host:text\nwhere.tls:checkbox\n"
            "name:text\nnote:text\n");
  const Field& port = form.fields[0];
  EXPECT_EQ(port.Label(), "Port");
  ASSERT_EQ(port.choices.size(), 2u);
  EXPECT_EQ(port.choices[0].label, "Whole number");
  EXPECT_EQ(port.choices[1].label, "Automatic");
  EXPECT_EQ(port.values, std::vector<std::string>{"2"});  // the default's
  EXPECT_EQ(form.fields[1].values, std::vector<std::string>{"1"});
  EXPECT_TRUE(form.fields[3].emptyIsNull);
  EXPECT_TRUE(form.warnings.empty()) << form.warnings.front();

  // Each alternative's values are there only when it is chosen.
  const std::vector<ExpectedValue> expected = ExpectedValues(form.fields);
  std::string conditions;
  for (const ExpectedValue& value : expected)
    conditions += value.name + "@" + (value.when.empty() ? "" : value.when.back().second) + " ";
  EXPECT_EQ(conditions,
            "port.choice@ port@1 port@2 where.choice@ where@1 where@2 where.host@2 where.tls@2 name@ note@ ");
}

// "then" and "else" that add properties: their fields, in a block the page
// shows as the "if" holds for the values typed, or does not; a condition
// the page cannot follow makes the object JSON text.
TEST(SchemaFormTest, ConditionsShowTheFieldsTheyAdd) {
  const SchemaForm form = ReadSchemaForm(R"({"properties": {
      "kind": {"enum": ["home", "work"]}, "name": {"type": "string"},
      "box": {"properties": {"a": {"type": "string"}},
              "if": {"properties": {"a": {"pattern": "x"}}}, "then": {"properties": {"b": {"type": "string"}}}}},
    "required": ["kind"],
    "if": {"properties": {"kind": {"const": "work"}}, "required": ["kind"]},
    "then": {"properties": {"company": {"type": "string"}, "name": {"minLength": 2}}, "required": ["company"]},
    "else": {"properties": {"flat": {"type": "boolean"}}}})",
                                         std::nullopt);
  EXPECT_EQ(
      Describe(form.fields),
      "kind:select required\nname:text\nbox:json\nif.then:when\ncompany:text required\nif.else:when\nflat:checkbox\n");
  EXPECT_EQ(
      form.fields[3].condition,
      R"({"tests": [{"field":"kind","in":["work"],"empty":"","path":["kind"]},{"field":"kind","filled":true,"path":["kind"]}], "holds": true})");
  EXPECT_EQ(
      form.fields[4].condition,
      R"({"tests": [{"field":"kind","in":["work"],"empty":"","path":["kind"]},{"field":"kind","filled":true,"path":["kind"]}], "holds": false})");
  const std::vector<ExpectedValue> expected = ExpectedValues(form.fields);
  std::string conditions;
  for (const ExpectedValue& value : expected)
    conditions += value.name + "@" + (value.when.empty() ? "" : value.when.back().first) + " ";
  EXPECT_EQ(conditions, "kind@ name@ box@ if.then@ company@if.then if.else@ flat@if.else ");
}

// "dependentSchemas" (and the older "dependencies" holding a schema) that
// add properties: their fields show while the property it is keyed by is
// filled in. A list of names, or a schema that adds no field, only checks.
TEST(SchemaFormTest, DependentSchemasShowTheFieldsTheyAdd) {
  const SchemaForm form = ReadSchemaForm(R"({"properties": {
      "card": {"type": "string"}, "name": {"type": "string"},
      "shop": {"properties": {"gift": {"type": "boolean"}},
               "dependencies": {"gift": {"properties": {"to": {"type": "string"}}}, "to": ["gift"]}}},
    "dependentSchemas": {"card": {"properties": {"billing": {"type": "string"}}, "required": ["billing"]},
                         "name": {"required": ["card"]}}})",
                                         std::nullopt);
  EXPECT_EQ(Describe(form.fields),
            "card:text\nname:text\nshop:group\nshop.gift:checkbox\nshop.dependent.gift:when\nshop.to:text\n"
            "dependent.card:when\nbilling:text required\n");
  EXPECT_EQ(form.fields[2].members[1].condition,
            R"({"tests": [{"field":"shop.gift","filled":true,"path":["shop","gift"]}], "holds": true})");
  EXPECT_EQ(form.fields[3].condition, R"({"tests": [{"field":"card","filled":true,"path":["card"]}], "holds": true})");
  std::string conditions;
  for (const ExpectedValue& value : ExpectedValues(form.fields))
    conditions += value.name + "@" + (value.when.empty() ? "" : value.when.back().first) + " ";
  EXPECT_EQ(conditions,
            "card@ name@ shop@ shop.gift@ shop.dependent.gift@ shop.to@shop.dependent.gift dependent.card@ "
            "billing@dependent.card ");
  EXPECT_TRUE(form.warnings.empty()) << form.warnings.front();
}

// An object that holds itself (a person's parent): each level that repeats
// one it is in is folded for the user to open, and the third is JSON text;
// a schema whose every part refers to the whole gets few such fields.
TEST(SchemaFormTest, ObjectsThatHoldThemselvesOpenLevelByLevel) {
  const SchemaForm form = ReadSchemaForm(R"({"properties": {"me": {"$ref": "#/$defs/person"}},
    "$defs": {"person": {"properties": {"name": {"type": "string"}, "parent": {"$ref": "#/$defs/person"}}}}})",
                                         std::nullopt);
  EXPECT_EQ(Describe(form.fields),
            "me:group\nme.name:text\nme.parent:group\nme.parent.name:text\nme.parent.parent:group\n"
            "me.parent.parent.name:text\nme.parent.parent.parent:json\n");
  EXPECT_FALSE(form.fields[0].folded);
  EXPECT_TRUE(form.fields[0].members[1].folded);
  EXPECT_TRUE(form.fields[0].members[1].members[1].folded);

  std::string properties;
  for (int i = 0; i < 60; ++i) properties += (i ? ", " : "") + ("\"p" + std::to_string(i)) + "\": {\"$ref\": \"#\"}";
  const SchemaForm whole = ReadSchemaForm(R"({"properties": {)" + properties + "}}", std::nullopt);
  size_t fields = 0;
  std::function<void(const std::vector<Field>&)> count = [&](const std::vector<Field>& list) {
    for (const Field& field : list) {
      ++fields;
      count(field.members);
    }
  };
  count(whole.fields);
  EXPECT_LE(fields, 60u + 100u);
}

// A value of a few types is a switch among them; a null among them is no
// alternative.
TEST(SchemaFormTest, SeveralTypesAreASwitch) {
  const SchemaForm form = ReadSchemaForm(R"({"properties": {
      "run": {"type": ["string", "array", "null"], "items": {"type": "string"}, "default": ["a"]},
      "n": {"type": ["integer", "boolean"]}}})",
                                         std::nullopt);
  EXPECT_EQ(Describe(form.fields), "run.choice:switch\nrun:text\nrun:\nn.choice:switch\nn:integer\nn:checkbox\n");
  EXPECT_EQ(form.fields[0].values, std::vector<std::string>{"2"});  // the default is a list
  EXPECT_EQ(form.fields[0].choices[0].label, "Text");
}

// An object's own properties and required names are in each of its
// alternatives, beside the alternative's own.
TEST(SchemaFormTest, AlternativesOfAnObjectKeepItsOwnFields) {
  const SchemaForm form = ReadSchemaForm(R"({"properties": {"pet": {"type": "object",
      "properties": {"name": {"type": "string"}}, "required": ["name"],
      "oneOf": [{"properties": {"bark": {"type": "boolean"}}}, {"properties": {"meow": {"type": "boolean"}}, "required": ["meow"]}]}}})",
                                         std::nullopt);
  EXPECT_EQ(Describe(form.fields),
            "pet.choice:switch\npet:group\npet.name:text required\npet.bark:checkbox\n"
            "pet:group\npet.name:text required\npet.meow:checkbox\n");
}

// The "if"s of an "allOf"'s parts each hold on their own: a block each,
// sent as "if2.then" and on after the object's own "if".
TEST(SchemaFormTest, ConditionsOfAllOfPartsAreEachABlock) {
  const SchemaForm form = ReadSchemaForm(R"({"properties": {"kind": {"enum": ["a", "b", "c"]}},
    "if": {"properties": {"kind": {"const": "c"}}}, "then": {"properties": {"c": {"type": "string"}}},
    "allOf": [{"if": {"properties": {"kind": {"const": "a"}}}, "then": {"properties": {"a": {"type": "string"}}}},
              {"if": {"properties": {"kind": {"const": "b"}}}, "then": {"properties": {"b": {"type": "integer"}}},
               "else": {"properties": {"notB": {"type": "boolean"}}}}]})",
                                         std::nullopt);
  EXPECT_EQ(Describe(form.fields),
            "kind:select\nif.then:when\nc:text\nif2.then:when\na:text\nif3.then:when\nb:integer\nif3.else:when\n"
            "notB:checkbox\n");
  EXPECT_EQ(form.fields[2].condition,
            R"({"tests": [{"field":"kind","in":["a"],"empty":"","path":["kind"]}], "holds": true})");
  EXPECT_TRUE(form.warnings.empty()) << form.warnings.front();
}

// A check box's condition and a field that is null left empty are tested
// as JSON Schema sees their values: there, as false or null.
TEST(SchemaFormTest, ConditionsSeeValuesThatAreAlwaysThere) {
  const SchemaForm form = ReadSchemaForm(R"({"properties": {
      "subscribe": {"type": "boolean", "default": false}, "note": {"type": ["string", "null"], "default": null}},
    "if": {"required": ["subscribe", "note"], "properties": {"note": {"const": "x"}}},
    "then": {"properties": {"email": {"type": "string"}}}})",
                                         std::nullopt);
  EXPECT_EQ(form.fields[2].condition,
            R"({"tests": [{"field":"note","in":["x"],"empty":"null","path":["note"]}], "holds": true})");
}

// A document's member starts the switch on the first alternative it fits.
TEST(SchemaFormTest, AlternativesStartOnTheDocumentsOwn) {
  SchemaForm form = ReadSchemaForm(R"({"properties": {
      "port": {"anyOf": [{"type": "integer"}, {"type": "string"}]},
      "where": {"oneOf": [{"type": "string"}, {"type": "object", "properties": {"host": {"type": "string"}}}]},
      "odd": {"anyOf": [{"type": "integer"}, {"type": "string"}]}}})",
                                   std::nullopt);
  StartFromDocument(form.fields, JsonDocument::parse(R"({"port": "auto", "where": {"host": "h"}, "odd": [1]})"));
  // (Of two objects, the one whose fields show most of the member.)
  SchemaForm pets = ReadSchemaForm(R"({"properties": {"pet": {"oneOf": [
      {"properties": {"bark": {"type": "boolean"}}}, {"properties": {"meow": {"type": "boolean"}}}]}}})",
                                   std::nullopt);
  StartFromDocument(pets.fields, JsonDocument::parse(R"({"pet": {"meow": true}})"));
  EXPECT_EQ(pets.fields[0].values, std::vector<std::string>{"2"});
  EXPECT_EQ(form.fields[0].values, std::vector<std::string>{"2"});
  EXPECT_EQ(form.fields[0].members[1].values, std::vector<std::string>{"auto"});
  EXPECT_TRUE(form.fields[0].members[0].values.empty());
  EXPECT_EQ(form.fields[1].values, std::vector<std::string>{"2"});
  EXPECT_EQ(form.fields[1].members[1].members[0].values, std::vector<std::string>{"h"});
  // None fits: the member as JSON text, kept as it is.
  EXPECT_EQ(form.fields[2].type, FieldType::Json);
  EXPECT_EQ(form.fields[2].name, "odd");
  EXPECT_EQ(form.fields[2].values, std::vector<std::string>{"[\n  1\n]"});
}

// An object inside a list's entries is a group of fields, each with its
// place in the entry; a member required in an optional object is not
// required of the entry.
TEST(SchemaFormTest, ObjectsInsideEntriesAreGroups) {
  const SchemaForm form = ReadSchemaForm(R"({"properties": {"hosts": {"type": "array", "items": {"type": "object",
      "required": ["name", "where"],
      "properties": {"name": {"type": "string"},
        "where": {"type": "object", "required": ["city"], "properties": {"city": {"type": "string"}}},
        "tls": {"type": "object", "required": ["cert"], "properties": {"cert": {"type": "string"}}}}}}}})",
                                         std::nullopt);
  const std::vector<Field>& item = form.fields[0].item;
  ASSERT_EQ(item.size(), 3u);
  EXPECT_EQ(item[1].type, FieldType::Group);
  EXPECT_EQ(item[1].members[0].path, (std::vector<std::string>{"where", "city"}));
  EXPECT_TRUE(item[1].members[0].required);
  EXPECT_FALSE(item[2].members[0].required);
  EXPECT_TRUE(item[0].required);
  // What an entry holds depending on its values has no control there.
  for (const char* rule : {R"("dependentSchemas": {"n": {"properties": {"m": {"type": "string"}}}})",
                           R"("if": {"required": ["n"]}, "then": {"required": ["m"]})"})
    EXPECT_EQ(ReadSchemaForm(std::string(R"({"properties": {"l": {"type": "array", "items": {"type": "object",
                                 "properties": {"n": {"type": "string"}, "m": {"type": "string"}}, )") +
                                 rule + "}}}}",
                             std::nullopt)
                  .fields[0]
                  .type,
              FieldType::Json)
        << rule;
}

// A list of texts or numbers inside an entry is a list of its own, with
// its items' checks and its default; a document's entry whose list the
// list could not show as it is keeps the whole list as JSON text.
TEST(SchemaFormTest, ListsInsideEntriesAreListsToEdit) {
  const char* schema = R"({"properties": {"hosts": {"type": "array", "items": {"type": "object",
      "properties": {"aliases": {"type": "array", "items": {"type": "string", "maxLength": 9}, "uniqueItems": true,
                                 "minItems": 1},
                     "where": {"properties": {"ports": {"type": "array", "items": {"type": "integer"},
                                                        "default": [80, 443]}}}}}}}})";
  const SchemaForm form = ReadSchemaForm(schema, std::nullopt);
  ASSERT_EQ(form.fields[0].type, FieldType::Records);
  const Field& aliases = form.fields[0].item.at(0);
  EXPECT_EQ(aliases.type, FieldType::List);
  EXPECT_EQ(aliases.item.at(0).maxLength, "9");
  EXPECT_TRUE(aliases.unique);
  EXPECT_EQ(aliases.minItems, "1");
  const Field& ports = form.fields[0].item.at(1).members.at(0);
  EXPECT_EQ(ports.path, (std::vector<std::string>{"where", "ports"}));
  EXPECT_EQ(ports.kind, ValueKind::Number);
  EXPECT_EQ(ports.values, (std::vector<std::string>{"80", "443"}));
  const auto start = [&](const char* document) {
    SchemaForm started = ReadSchemaForm(schema, std::nullopt);
    StartFromDocument(started.fields, JsonDocument::parse(document));
    return started.fields[0].type;
  };
  EXPECT_EQ(start(R"({"hosts": [{"aliases": ["a", "b"], "where": {"ports": [1]}}, {"aliases": null}]})"),
            FieldType::Records);
  EXPECT_EQ(start(R"({"hosts": [{"aliases": "a"}]})"), FieldType::Json);
  EXPECT_EQ(start(R"({"hosts": [{"where": {"ports": ["eighty"]}}]})"), FieldType::Json);
  // A list of objects there is one of its own, its objects counted among
  // the entry's three levels.
  const auto nested = [](int levels) {
    JsonDocument items = {{"properties", {{"name", {{"type", "string"}}}}}};
    for (int i = 0; i < levels; ++i)
      items = {{"type", "object"}, {"properties", {{"inner", {{"type", "array"}, {"items", items}}}}}};
    return ReadSchemaForm(JsonDocument{{"properties", {{"l", {{"type", "array"}, {"items", items}}}}}}.dump(),
                          std::nullopt);
  };
  const SchemaForm twoDeep = nested(2);
  ASSERT_EQ(twoDeep.fields[0].type, FieldType::Records);
  EXPECT_EQ(twoDeep.fields[0].item.at(0).type, FieldType::Records);
  EXPECT_EQ(twoDeep.fields[0].item.at(0).item.at(0).item.at(0).path, std::vector<std::string>{"name"});
  EXPECT_EQ(nested(3).fields[0].type, FieldType::Records);
  // Past three, the member that would go deeper is JSON text in its entry.
  const SchemaForm fourDeep = nested(4);
  ASSERT_EQ(fourDeep.fields[0].type, FieldType::Records);
  const Field* deepest = &fourDeep.fields[0];
  for (int level = 0; level < 4; ++level) deepest = &deepest->item.at(0);
  EXPECT_EQ(deepest->type, FieldType::Json);
  EXPECT_EQ(deepest->path, std::vector<std::string>{"inner"});
  // Name–value rows of texts or numbers there are rows of their own; rows
  // of objects there are not yet.
  const auto rowsIn = [](const char* values) {
    return ReadSchemaForm(std::string(R"({"properties": {"l": {"type": "array", "items": {"properties": {"env":
                              {"patternProperties": {"^[A-Z]+$": )") +
                              values + "}}}}}}}",
                          std::nullopt);
  };
  const SchemaForm rows = rowsIn(R"({"type": "integer"})");
  ASSERT_EQ(rows.fields[0].type, FieldType::Records);
  const Field& env = rows.fields[0].item.at(0);
  EXPECT_EQ(env.type, FieldType::Rows);
  EXPECT_EQ(env.item.at(0).searchPattern, "^[A-Z]+$");
  EXPECT_EQ(env.item.at(1).type, FieldType::Integer);
  const SchemaForm rowsOfObjects = rowsIn(R"({"properties": {"a": {"type": "string"}}})");
  ASSERT_EQ(rowsOfObjects.fields[0].type, FieldType::Records);
  EXPECT_EQ(rowsOfObjects.fields[0].item.at(0).type, FieldType::Json);
  // Such a member, given by a reference, is labelled as the schema it
  // refers to says.
  const SchemaForm referred = ReadSchemaForm(R"({"$defs": {"free": {"title": "Free labels", "type": "object"}},
      "properties": {"l": {"type": "array", "items": {"properties": {"labels": {"$ref": "#/$defs/free"}}}}}})",
                                             std::nullopt);
  ASSERT_EQ(referred.fields[0].type, FieldType::Records);
  EXPECT_EQ(referred.fields[0].item.at(0).type, FieldType::Json);
  EXPECT_EQ(referred.fields[0].item.at(0).label, "Free labels");
  // A list of choices there: each value one of them; a document's entry
  // with a value that is none keeps the whole list as JSON text.
  const char* roles = R"({"properties": {"users": {"type": "array", "items": {"properties": {"roles":
      {"type": "array", "items": {"enum": [1, 2.5]}}}}}}})";
  const SchemaForm chosen = ReadSchemaForm(roles, std::nullopt);
  ASSERT_EQ(chosen.fields[0].type, FieldType::Records);
  const Field& choice = chosen.fields[0].item.at(0).item.at(0);
  EXPECT_EQ(choice.type, FieldType::Select);
  EXPECT_EQ(choice.kind, ValueKind::Number);
  ASSERT_EQ(choice.choices.size(), 2u);
  EXPECT_EQ(choice.choices[1].value, "2.5");
  const auto startRoles = [&](const char* document) {
    SchemaForm started = ReadSchemaForm(roles, std::nullopt);
    StartFromDocument(started.fields, JsonDocument::parse(document));
    return started.fields[0].type;
  };
  EXPECT_EQ(startRoles(R"({"users": [{"roles": [2.5, 1, 1]}]})"), FieldType::Records);
  EXPECT_EQ(startRoles(R"({"users": [{"roles": [3]}]})"), FieldType::Json);
  EXPECT_EQ(startRoles(R"({"users": [{"roles": ["1"]}]})"), FieldType::Json);
}

// Alternatives inside an entry are a switch there, each alternative the
// member's field as it describes it; a document's member chooses the one
// that shows it, and one that none shows keeps the list as JSON text.
TEST(SchemaFormTest, AlternativesInsideEntriesAreASwitch) {
  const char* schema = R"({"properties": {"jobs": {"type": "array", "items": {"type": "object", "properties": {
      "args": {"oneOf": [{"type": "string"}, {"type": "array", "items": {"type": "string"}}], "default": ["-v"]},
      "when": {"anyOf": [{"type": "string"}, {"properties": {"branch": {"type": "string"}}},
                         {"properties": {"tag": {"type": "string"}, "branch": {"type": "string"}}}]}}}}}})";
  const SchemaForm form = ReadSchemaForm(schema, std::nullopt);
  ASSERT_EQ(form.fields[0].type, FieldType::Records);
  const Field& args = form.fields[0].item.at(0);
  ASSERT_EQ(args.type, FieldType::Alternatives);
  ASSERT_EQ(args.members.size(), 2u);
  EXPECT_EQ(args.members[0].type, FieldType::Text);
  EXPECT_EQ(args.members[1].type, FieldType::List);
  EXPECT_EQ(args.members[1].path, std::vector<std::string>{"args"});
  EXPECT_EQ(args.values, std::vector<std::string>{"2"});  // the default's
  EXPECT_EQ(args.choices.at(1).label, "List");
  const Field& when = form.fields[0].item.at(1);
  EXPECT_EQ(EntryAlternative(when, JsonDocument("main")), std::optional<size_t>(0));
  EXPECT_EQ(EntryAlternative(when, JsonDocument::parse(R"({"branch": "b"})")), std::optional<size_t>(1));
  EXPECT_EQ(EntryAlternative(when, JsonDocument::parse(R"({"tag": "t", "branch": "b"})")), std::optional<size_t>(2));
  EXPECT_EQ(EntryAlternative(when, JsonDocument(3)), std::nullopt);
  const auto start = [&](const char* document) {
    SchemaForm started = ReadSchemaForm(schema, std::nullopt);
    StartFromDocument(started.fields, JsonDocument::parse(document));
    return started.fields[0].type;
  };
  EXPECT_EQ(start(R"({"jobs": [{"args": "x", "when": {"branch": "b"}}, {"args": ["y"]}]})"), FieldType::Records);
  EXPECT_EQ(start(R"({"jobs": [{"args": 3}]})"), FieldType::Json);
  // A list whose items are alternatives: each entry is such a switch.
  const char* mixins = R"({"properties": {"mixins": {"type": "array", "items": {"oneOf": [{"type": "string"},
      {"properties": {"config": {"type": "string"}}}]}}}})";
  const SchemaForm listed = ReadSchemaForm(mixins, std::nullopt);
  ASSERT_EQ(listed.fields[0].type, FieldType::Records);
  EXPECT_TRUE(listed.fields[0].EntryIsASwitch());
  EXPECT_EQ(listed.fields[0].item.at(0).members.at(1).members.at(0).path, std::vector<std::string>{"config"});
  for (const auto& [document, type] : {std::pair{R"({"mixins": ["a", {"config": "b", "x": 1}]})", FieldType::Records},
                                       std::pair{R"({"mixins": ["a", 3]})", FieldType::Json}}) {
    SchemaForm started = ReadSchemaForm(mixins, std::nullopt);
    StartFromDocument(started.fields, JsonDocument::parse(document));
    EXPECT_EQ(started.fields[0].type, type) << document;
  }
  // Switches nest two deep there, as the form's own do (a third is JSON
  // text in its entry); an entry whose objects of objects would hold more
  // fields than a form does (13 + 13² + 13³ here; 10 + 10 × 13 + 10 × 13²
  // fit) is JSON text.
  const SchemaForm threeSwitches =
      ReadSchemaForm(R"({"properties": {"l": {"type": "array", "items": {"properties": {"a": {"anyOf": [
                {"type": "string"}, {"anyOf": [{"type": "number"}, {"anyOf": [{"type": "boolean"}, {"type": "array"}]}]}]}}}}}})",
                     std::nullopt);
  ASSERT_EQ(threeSwitches.fields[0].type, FieldType::Records);
  EXPECT_EQ(threeSwitches.fields[0].item.at(0).type, FieldType::Json);
  JsonDocument level = {{"type", "string"}};
  for (int depth = 0; depth < 3; ++depth) {
    JsonDocument object = {{"type", "object"}, {"properties", JsonDocument::object()}};
    for (int i = 0; i < 13; ++i) object["properties"]["p" + std::to_string(i)] = level;
    level = std::move(object);
  }
  const JsonDocument wide = {{"properties", {{"l", {{"type", "array"}, {"items", level}}}}}};
  EXPECT_EQ(ReadSchemaForm(wide.dump(), std::nullopt).fields[0].type, FieldType::Json);
  for (const char* name : {"p10", "p11", "p12"}) level["properties"].erase(name);
  const JsonDocument narrower = {{"properties", {{"l", {{"type", "array"}, {"items", level}}}}}};
  EXPECT_EQ(ReadSchemaForm(narrower.dump(), std::nullopt).fields[0].type, FieldType::Records);
}

// A document of the user's names is name–value rows that are the values
// themselves, started from the document as a whole.
TEST(SchemaFormTest, DocumentOfNamesIsRows) {
  SchemaForm form =
      ReadSchemaForm(R"({"type": "object", "patternProperties": {"^[a-z]+$": {"type": "integer"}}})", std::nullopt);
  ASSERT_EQ(form.fields.size(), 1u);
  const Field& rows = form.fields[0];
  EXPECT_EQ(rows.type, FieldType::Rows);
  EXPECT_TRUE(rows.wholeDocument);
  EXPECT_TRUE(rows.listRequired);
  EXPECT_EQ(rows.item.at(0).searchPattern, "^[a-z]+$");
  EXPECT_TRUE(form.warnings.empty());
  StartFromDocument(form.fields, JsonDocument::parse(R"({"a": 1, "b": 2})"));
  EXPECT_EQ(form.fields[0].values, std::vector<std::string>{R"({"a":1,"b":2})"});
}

// An object, a list or true/false that may be null is that field; a null
// the document has there is kept: a list's and a check box's as JSON text,
// an object's by its group, which sends nothing untouched (the values keep
// the document's member) and an object once typed into.
TEST(SchemaFormTest, NullableObjectsListsAndBooleans) {
  SchemaForm form = ReadSchemaForm(R"({"properties": {
      "proxy": {"type": ["object", "null"], "properties": {"host": {"type": "string"}}},
      "tags": {"type": ["array", "null"], "items": {"type": "string"}}, "on": {"type": ["null", "boolean"]}}})",
                                   std::nullopt);
  EXPECT_EQ(Describe(form.fields), "proxy:group\nproxy.host:text\ntags:\non:checkbox\n");
  ASSERT_EQ(form.fields.size(), 3u);
  EXPECT_FALSE(form.fields[2].emptyIsNull);
  // Name-value rows that may be null are rows.
  EXPECT_EQ(ReadSchemaForm(R"({"properties": {"labels": {"type": ["object", "null"],
                                 "additionalProperties": {"type": "string"}}}})",
                           std::nullopt)
                .fields[0]
                .type,
            FieldType::Rows);
  StartFromDocument(form.fields, JsonDocument::parse(R"({"proxy": null, "tags": null, "on": null})"));
  EXPECT_EQ(Describe(form.fields), "proxy:group\nproxy.host:text\ntags:json\non:json\n");
  EXPECT_EQ(form.fields[1].values, std::vector<std::string>{"null"});
  EXPECT_EQ(form.fields[2].values, std::vector<std::string>{"null"});
}

// A list of objects whose entries a field could not show as they are (a
// text where a number goes, a null where a choice must be made) is kept
// as JSON text, so that nothing of it is lost.
TEST(SchemaFormTest, EntriesTheFieldsCannotShowAreJson) {
  const auto start = [](const char* document) {
    SchemaForm form = ReadSchemaForm(R"({"properties": {"ports": {"type": "array", "items": {"type": "object",
        "properties": {"port": {"type": "integer"}, "name": {"type": "string", "default": "web"},
                       "on": {"type": "boolean"}, "kind": {"enum": ["tcp", "udp"]}}, "required": ["kind"]}}}})",
                                     std::nullopt);
    StartFromDocument(form.fields, JsonDocument::parse(document));
    return form.fields[0].type == FieldType::Records ? "records"
           : form.fields[0].type == FieldType::Json  ? "json"
                                                     : "?";
  };
  EXPECT_STREQ(start(R"({"ports": [{"port": 80, "name": "a", "on": true, "kind": "tcp", "extra": [1]}]})"), "records");
  EXPECT_STREQ(start(R"({"ports": [{"port": null, "name": null, "on": null, "kind": "udp"}]})"), "records");
  EXPECT_STREQ(start(R"({"ports": [{"port": "eighty", "kind": "tcp"}]})"), "json");
  EXPECT_STREQ(start(R"({"ports": [{"kind": null}]})"), "json");
  EXPECT_STREQ(start(R"({"ports": [{"on": "yes", "kind": "tcp"}]})"), "json");
  EXPECT_STREQ(start(R"({"ports": [{"kind": "sctp"}]})"), "json");
}

// Rows whose values a row could not show as they are (a null, a text where
// a number goes) keep the object as JSON text; rows of objects as entries.
TEST(SchemaFormTest, RowsTheFieldsCannotShowAreJson) {
  const auto start = [](const char* values, const char* document) {
    SchemaForm form = ReadSchemaForm(
        std::string(R"({"properties": {"r": {"type": "object", "additionalProperties": )") + values + "}}}",
        std::nullopt);
    StartFromDocument(form.fields, JsonDocument::parse(document));
    return form.fields[0].type == FieldType::Rows ? "rows" : form.fields[0].type == FieldType::Json ? "json" : "?";
  };
  EXPECT_STREQ(start(R"({"type": "integer"})", R"({"r": {"a": 1}})"), "rows");
  EXPECT_STREQ(start(R"({"type": "integer"})", R"({"r": {"a": "one"}})"), "json");
  EXPECT_STREQ(start(R"({"type": ["string", "null"]})", R"({"r": {"a": null}})"), "json");
  const char* objects = R"({"type": "object", "properties": {"n": {"type": "number"}}})";
  EXPECT_STREQ(start(objects, R"({"r": {"a": {"n": 1, "x": []}}})"), "rows");
  EXPECT_STREQ(start(objects, R"({"r": {"a": {"n": "one"}}})"), "json");
  EXPECT_STREQ(start(objects, R"({"r": {"a": 5}})"), "json");
}

TEST(SchemaFormTest, AllOfPartsAreMerged) {
  const SchemaForm form = ReadSchemaForm(R"({"allOf": [{"$ref": "#/$defs/base"},
      {"properties": {"b": {"type": "integer"}, "a": {"maxLength": 5}}, "required": ["b"], "title": "Later"}],
      "$defs": {"base": {"title": "Base", "properties": {"a": {"type": "string", "minLength": 2}},
                         "required": ["a"]}}})",
                                         std::nullopt);
  EXPECT_EQ(form.title, "Base");
  ASSERT_EQ(form.fields.size(), 2u);
  EXPECT_EQ(form.fields[0].name, "a");
  EXPECT_EQ(form.fields[0].type, FieldType::Text);
  EXPECT_EQ(form.fields[0].minLength, "2");
  EXPECT_EQ(form.fields[0].maxLength, "5");
  EXPECT_TRUE(form.fields[0].required);
  EXPECT_EQ(form.fields[1].type, FieldType::Integer);
  EXPECT_TRUE(form.fields[1].required);
  EXPECT_EQ(form.warnings, std::vector<std::string>{});
}

// An object of the user's names is name–value rows: the names checked by
// the one pattern of patternProperties or by propertyNames, the values of
// their schema's kind; minProperties and maxProperties count the rows.
TEST(SchemaFormTest, ObjectsOfNamesAreRows) {
  const SchemaForm form = ReadSchemaForm(R"({"properties": {
      "env": {"type": "object", "additionalProperties": {"type": "string", "maxLength": 9},
              "propertyNames": {"pattern": "^[A-Z_]+$", "maxLength": 30}, "minProperties": 1, "default": {"A": "1"}},
      "limits": {"patternProperties": {"^[a-z]+$": {"type": "integer", "minimum": 0}}, "additionalProperties": false}}})",
                                         std::nullopt);
  ASSERT_EQ(form.fields.size(), 2u);
  const Field& env = form.fields[0];
  EXPECT_EQ(env.type, FieldType::Rows);
  EXPECT_EQ(env.values, std::vector<std::string>{R"({"A":"1"})"});
  EXPECT_EQ(env.minItems, "1");
  ASSERT_EQ(env.item.size(), 2u);
  EXPECT_EQ(env.item[0].searchPattern, "^[A-Z_]+$");
  EXPECT_EQ(env.item[0].maxLength, "30");
  EXPECT_EQ(env.item[1].maxLength, "9");
  const Field& limits = form.fields[1];
  EXPECT_EQ(limits.type, FieldType::Rows);
  EXPECT_EQ(limits.item[0].searchPattern, "^[a-z]+$");
  EXPECT_EQ(limits.item[1].type, FieldType::Integer);
  EXPECT_EQ(limits.item[1].min, "0");
  EXPECT_EQ(form.warnings, std::vector<std::string>{});
}

// A ui:widget the field's kind has no use for is one line, and the field
// keeps its own control, as react-jsonschema-form's other entries it does
// not read are.
TEST(SchemaFormTest, WidgetThatDoesNotFitIsIgnored) {
  const SchemaForm form =
      ReadSchemaForm(R"({"properties": {"a": {"type": "boolean"}}})", R"({"a": {"ui:widget": "textarea"}})");
  ASSERT_EQ(form.fields.size(), 1u);
  EXPECT_EQ(form.fields[0].type, FieldType::Checkbox);
  EXPECT_EQ(form.warnings, std::vector<std::string>{"--ui-schema: ui:widget \"textarea\" does not fit a property of "
                                                    "type boolean (ignored) at #/a/ui:widget"});
}

// Started from a document, a member the field cannot show as it is (a
// choice the list lacks, an object where a list of texts is, a text where
// a check box is) is shown as JSON text, so that it comes back the same.
TEST(SchemaFormTest, DocumentValuesAFieldCannotShowAreJsonText) {
  SchemaForm form = ReadSchemaForm(R"({"properties": {"colour": {"enum": ["red", "green"]},
      "tags": {"type": "array", "items": {"type": "string"}}, "on": {"type": "boolean"}, "name": {"type": "string"}}})",
                                   std::nullopt);
  StartFromDocument(form.fields,
                    JsonDocument::parse(R"({"colour": "purple", "tags": {"a": 1}, "on": "yes", "name": "Ada"})"));
  ASSERT_EQ(form.fields.size(), 4u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(form.fields[i].type, FieldType::Json) << form.fields[i].name;
  EXPECT_EQ(form.fields[0].values, std::vector<std::string>{"\"purple\""});
  EXPECT_EQ(form.fields[3].type, FieldType::Text);
  EXPECT_EQ(form.fields[3].values, std::vector<std::string>{"Ada"});
}

TEST(SchemaFormTest, OptionalChoiceCanBeLeftUnmade) {
  const SchemaForm form = ReadSchemaForm(R"({"properties": {"c": {"enum": [true, false]}, "r": {"enum": ["x", "y"]}}})",
                                         R"({"r": {"ui:widget": "radio"}})");
  ASSERT_EQ(form.fields.size(), 2u);
  EXPECT_EQ(form.fields[0].choices.front().value, "");
  EXPECT_EQ(form.fields[0].kind, ValueKind::Truth);
  EXPECT_EQ(form.fields[1].type, FieldType::Radio);
  EXPECT_EQ(form.fields[1].choices.size(), 2u);  // no radio button for nothing
}

// A hidden field sends its value as the schema gives it: true as "true", a
// time with its offset.
TEST(SchemaFormTest, HiddenFieldsSendTheSchemasValue) {
  // A visible checkbox would hold "on" and a visible date-time field would lose its offset. Hidden
  // fields show nothing to edit, so both keep the schema's own text. The value may come from
  // const, as for t, or from default, as for b.
  const SchemaForm form = ReadSchemaForm(R"({"properties": {
      "t": {"type": "boolean", "const": true}, "b": {"type": "boolean", "default": true},
      "when": {"type": "string", "format": "date-time", "default": "2026-12-18T09:30:00+09:00"}}})",
                                         R"({"t": {"ui:widget": "hidden"}, "b": {"ui:widget": "hidden"},
                                             "when": {"ui:widget": "hidden"}})");
  ASSERT_EQ(form.fields.size(), 3u);
  for (const Field& field : form.fields) EXPECT_EQ(field.type, FieldType::Hidden) << field.name;
  EXPECT_EQ(form.fields[0].values, std::vector<std::string>{"true"});
  EXPECT_EQ(form.fields[1].values, std::vector<std::string>{"true"});
  EXPECT_EQ(form.fields[2].values, std::vector<std::string>{"2026-12-18T09:30:00+09:00"});
  // The offset is still in the value, so the flag that marks a separated one stays off.
  EXPECT_FALSE(form.fields[2].withZone);
}

// What only describes is ignored, as the standard says of keywords an
// implementation does not know; older drafts' spellings are read.
TEST(SchemaFormTest, AnnotationsAreIgnoredAndOlderSpellingsRead) {
  const SchemaForm form = ReadSchemaForm(R"({
    "$schema": "http://json-schema.org/draft-04/schema#", "id": "https://example.org/config.json",
    "type": "object", "additionalProperties": false, "x-vendor": {"anything": [1]},
    "properties": {
      "host": {"type": "string", "format": "hostname-or-ip", "markdownDescription": "**Host**",
               "deprecated": false, "defaultSnippets": [{"body": "x"}]},
      "port": {"type": "integer", "minimum": 0, "exclusiveMinimum": true, "maximum": 65535,
               "exclusiveMaximum": false},
      "mode": {"$ref": "#/definitions/mode"},
      "extra": {"type": "object", "additionalProperties": {"type": "string"}, "properties": {"a": {}}}
    },
    "definitions": {
      "mode": {"oneOf": [{"const": "fast", "description": "quick"}, {"const": "safe", "x-order": 2}]},
      "unused": {"type": "string", "if": {}, "then": {}, "anyOf": []}
    }
  })",
                                         std::nullopt);
  EXPECT_EQ(Describe(form.fields), "host:text\nport:integer\nmode:select\nextra:group\nextra.a:text\n");
  const Field& port = form.fields[1];
  EXPECT_FALSE(port.min);
  EXPECT_EQ(port.exclusiveMin, "0");
  EXPECT_EQ(port.max, "65535");
  EXPECT_FALSE(port.exclusiveMax);
  ASSERT_EQ(form.fields[2].choices.size(), 3u);  // optional: an empty choice first
  EXPECT_EQ(form.fields[2].choices[1].value, "fast");
}

// react-jsonschema-form's vocabulary: what the form reads is used, the
// rest reported and ignored, as that renderer ignores it.
TEST(SchemaFormTest, UiSchemaOfAnotherRendererIsReadWhereItCanBe) {
  const SchemaForm form = ReadSchemaForm(
      R"({"description": "About", "properties": {
            "size": {"type": "integer", "enum": [1, 2, 3]},
            "note": {"type": "string", "description": "Schema's"},
            "day": {"type": "string", "format": "date"},
            "count": {"type": "number"},
            "name": {"type": "string"}}})",
      R"({"ui:description": "Whole form", "ui:submitButtonOptions": {"norender": false},
          "size": {"ui:enumNames": ["Small", "Medium"], "ui:options": {"widget": "radio"}},
          "note": {"ui:widget": "textarea", "ui:options": {"rows": 7}, "ui:description": "UI's"},
          "day": {"ui:widget": "alt-date"}, "count": {"ui:widget": "updown", "ui:emptyValue": 0},
          "name": {"ui:disabled": true, "ui:options": {"label": false}}, "missing": {"ui:widget": "text"}})");
  EXPECT_EQ(Describe(form.fields), ":label\nsize:radio\nnote:textarea\nday:date\ncount:number\nname:text\n");
  EXPECT_EQ(form.fields[0].label, "Whole form");
  const Field& size = form.fields[1];
  ASSERT_EQ(size.choices.size(), 3u);
  EXPECT_EQ(size.choices[0].label, "Small");
  EXPECT_EQ(size.choices[1].label, "Medium");
  EXPECT_EQ(size.choices[2].label, "3");  // not named: its value
  EXPECT_EQ(form.fields[2].rows, 7);
  EXPECT_EQ(form.fields[2].hint, "UI's");
  EXPECT_TRUE(form.fields[5].readOnly);
  EXPECT_EQ(form.warnings,
            (std::vector<std::string>{"--ui-schema: ui:submitButtonOptions is not read by the form (ignored) at #",
                                      "--ui-schema: \"missing\" is no property of the schema (ignored) at #",
                                      "--ui-schema: ui:emptyValue is not read by the form (ignored) at #/count",
                                      "--ui-schema: ui:label is not read by the form (ignored) at #/name"}));
}

// That renderer's widgets for a text of another kind, and its true/false
// as a choice; one that does not fit the property keeps its control.
TEST(SchemaFormTest, WidgetsOfThatRendererChooseTheControl) {
  const SchemaForm form = ReadSchemaForm(R"({"properties": {
      "mail": {"type": "string"}, "home": {"type": "string"}, "born": {"type": "string"},
      "at": {"type": "string"}, "when": {"type": "string", "format": "date-time"}, "hue": {"type": "string"},
      "agree": {"type": "boolean"}, "tls": {"type": "boolean", "default": true}, "day": {"type": "string", "format": "date"}},
    "required": ["agree"]})",
                                         R"({"mail": {"ui:widget": "email"}, "home": {"ui:widget": "uri"},
      "born": {"ui:widget": "date"}, "at": {"ui:widget": "time"}, "when": {"ui:widget": "datetime"},
      "hue": {"ui:widget": "color"}, "agree": {"ui:widget": "radio"}, "tls": {"ui:widget": "select"},
      "day": {"ui:widget": "email"}})");
  EXPECT_EQ(Describe(form.fields),
            "mail:email\nhome:url\nborn:date\nat:time\nwhen:datetime\nhue:text\nagree:radio required\ntls:select\n"
            "day:date\n");
  EXPECT_EQ(form.fields[2].max, "9999-12-31");
  EXPECT_FALSE(form.fields[3].withZone);  // a text, written as the control writes it
  const Field& agree = form.fields[6];
  ASSERT_EQ(agree.choices.size(), 2u);
  EXPECT_EQ(agree.choices[0].value, "true");
  EXPECT_EQ(agree.choices[0].label, "Yes");
  EXPECT_EQ(agree.choices[1].label, "No");
  EXPECT_EQ(form.fields[7].values, std::vector<std::string>{"true"});
  EXPECT_EQ(form.fields[7].choices.size(), 3u);  // optional: an empty choice first
  EXPECT_EQ(
      form.warnings,
      (std::vector<std::string>{
          "--ui-schema: ui:widget \"color\" does not fit a property of type string (ignored) at #/hue/ui:widget",
          "--ui-schema: ui:widget \"email\" does not fit a property of type string (ignored) at #/day/ui:widget"}));
  std::string kinds;
  for (const ExpectedValue& value : ExpectedValues(form.fields))
    kinds += value.name + "=" + "TNBbLOJX"[static_cast<int>(value.kind)] + " ";
  EXPECT_EQ(kinds, "mail=T home=T born=T at=T when=T hue=T agree=b tls=b day=T ");
}

// "deprecated" is said first in the field's help.
TEST(SchemaFormTest, DeprecatedIsSaid) {
  const SchemaForm form = ReadSchemaForm(R"({"properties": {
      "old": {"type": "string", "deprecated": true, "description": "Use new."},
      "gone": {"deprecated": true, "type": "array", "items": {"type": "array"}}, "kept": {"deprecated": false}}})",
                                         std::nullopt);
  EXPECT_EQ(form.fields[0].hint, "Deprecated. Use new.");
  EXPECT_EQ(form.fields[1].hint, "Deprecated.");
  EXPECT_FALSE(form.fields[2].hint);
}

// Each level's two properties refer to the next: 2^30 fields from a few
// kilobytes. The form holds what fits, the rest is JSON text, at once.
TEST(SchemaFormTest, ReferencesThatMultiplyEndAsJsonText) {
  std::string defs;
  for (int i = 0; i < 30; ++i)
    defs += "\"l" + std::to_string(i) + R"(": {"type": "object", "properties": {"a": {"$ref": "#/$defs/l)" +
            std::to_string(i + 1) + R"("}, "b": {"$ref": "#/$defs/l)" + std::to_string(i + 1) + "\"}}},";
  const SchemaForm form =
      ReadSchemaForm(R"({"$ref": "#/$defs/l0", "$defs": {)" + defs + R"("l30": {"type": "string"}}})", std::nullopt);
  size_t fields = 0, json = 0;
  std::function<void(const std::vector<Field>&)> count = [&](const std::vector<Field>& list) {
    for (const Field& field : list) {
      ++fields;
      json += field.type == FieldType::Json;
      count(field.members);
    }
  };
  count(form.fields);
  EXPECT_GT(fields, 1900u);
  EXPECT_LT(fields, 2100u);
  EXPECT_GT(json, 0u);
  ASSERT_EQ(form.warnings.size(), 1u);
  EXPECT_NE(form.warnings[0].find("more fields than a form holds (2000) at #/properties/a/properties/a"),
            std::string::npos)
      << form.warnings[0];
}

// A flat schema of more properties than a form holds: the fields up to the
// limit, JSON text for some more, then the document as one JSON text.
TEST(SchemaFormTest, ManyPropertiesEndAsOneJsonText) {
  const auto form = [](int count) {
    std::string properties;
    for (int i = 0; i < count; ++i) properties += (i ? ", " : "") + ("\"p" + std::to_string(i)) + "\": {}";
    return ReadSchemaForm(R"({"properties": {)" + properties + "}}", std::nullopt);
  };
  const SchemaForm fits = form(2400);
  EXPECT_EQ(fits.fields.size(), 2400u);
  EXPECT_EQ(fits.fields[1999].type, FieldType::Text);
  EXPECT_EQ(fits.fields[2000].type, FieldType::Json);
  const SchemaForm whole = form(5000);
  ASSERT_EQ(whole.fields.size(), 1u);
  EXPECT_TRUE(whole.fields[0].wholeDocument);
}

struct UnbuiltPart {
  const char* name;
  const char* schema;
  const char* field;  // the one asked for as JSON text
  const char* warning;
};

class UnbuiltPartTest : public testing::TestWithParam<UnbuiltPart> {};

// A sound schema the form has no control for yet: the part it cannot build
// is one field for JSON text (the whole document when that is the part),
// and one line says which parts and why. Nothing is refused.
TEST_P(UnbuiltPartTest, IsAskedForAsJsonText) {
  const UnbuiltPart& part = GetParam();
  const SchemaForm form = ReadSchemaForm(part.schema, std::nullopt);
  std::string json;
  std::function<void(const std::vector<Field>&)> find = [&](const std::vector<Field>& fields) {
    for (const Field& field : fields) {
      if (field.type == FieldType::Json) json += field.name + " ";
      find(field.members);
      find(field.item);
    }
  };
  find(form.fields);
  EXPECT_EQ(json, std::string(part.field) + " ");
  ASSERT_FALSE(form.warnings.empty());
  EXPECT_EQ(form.warnings.back(), part.warning);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnbuiltPartTest,
    testing::Values(
        UnbuiltPart{
            "any_of_and_one_of",
            R"({"properties": {"a": {"anyOf": [{"type": "string"}], "oneOf": [{"type": "integer"}]}, "b": {}}})", "a",
            "--schema: the form has no control yet for \"anyOf\" at #/properties/a: asked for as JSON text"},
        UnbuiltPart{"in_used_defs",
                    R"({"properties": {"a": {"$ref": "#/$defs/x"}}, "$defs": {"x": {"prefixItems": []}}})", "a",
                    "--schema: the form has no control yet for \"prefixItems\" at #/properties/a: asked for as JSON "
                    "text"},
        // Another document is never fetched.
        UnbuiltPart{"remote_ref", R"({"properties": {"a": {"$ref": "https://example.org/s.json"}, "b": {}}})", "a",
                    "--schema: the form has no control yet for $ref \"https://example.org/s.json\" at "
                    "#/properties/a: asked for as JSON text"},
        UnbuiltPart{"ref_and_its_own_checks",
                    R"({"properties": {"a": {"$ref": "#/$defs/x", "maxLength": 3}}, "$defs": {"x": {"maxLength": 2}}})",
                    "a",
                    "--schema: the form has no control yet for maxLength beside $ref \"#/$defs/x\" and in it at "
                    "#/properties/a: asked for as JSON text"},
        // The third level that repeats one it is in.
        UnbuiltPart{"object_holding_itself",
                    R"({"properties": {"next": {"$ref": "#/$defs/n"}},
                        "$defs": {"n": {"properties": {"v": {}, "next": {"$ref": "#/$defs/n"}}}}})",
                    "next.next.next.next",
                    "--schema: the form has no control yet for $ref \"#/$defs/n\" inside itself at "
                    "#/properties/next/properties/next/properties/next/properties/next: asked for as JSON text"},
        // Two parts that check the same thing otherwise: both would have to hold.
        UnbuiltPart{"all_of_differing_checks",
                    R"({"properties": {"a": {"allOf": [{"maxLength": 3}, {"maxLength": 2}]}, "b": {}}})", "a",
                    "--schema: the form has no control yet for \"allOf\" whose parts differ in maxLength at "
                    "#/properties/a: asked for as JSON text"},
        UnbuiltPart{
            "all_of_within_itself",
            R"({"properties": {"a": {"$ref": "#/$defs/x"}, "b": {}}, "$defs": {"x": {"allOf": [{"$ref": "#/$defs/x"}]}}})",
            "a",
            "--schema: the form has no control yet for \"allOf\" within itself at "
            "#/properties/a/allOf/0/allOf/0/allOf/0/allOf/0/allOf/0/allOf/0/allOf/0/allOf/0/allOf/0/allOf/0/"
            "allOf/0/allOf/0/allOf/0/allOf/0/allOf/0/allOf/0: asked for as JSON text"},
        UnbuiltPart{"rows_of_objects",
                    R"({"properties": {"a": {"additionalProperties": {"type": "object"}}, "b": {}}})", "a",
                    "--schema: the form has no control yet for rows whose values are not texts or numbers at "
                    "#/properties/a/additionalProperties: asked for as JSON text"},
        UnbuiltPart{"rows_named_from_a_list",
                    R"({"properties": {"a": {"additionalProperties": {}, "propertyNames": {"enum": ["x"]}}, "b": {}}})",
                    "a",
                    "--schema: the form has no control yet for propertyNames with enum at "
                    "#/properties/a/propertyNames: asked for as JSON text"},
        UnbuiltPart{"two_name_patterns",
                    R"({"properties": {"a": {"patternProperties": {"^a": {}, "^b": {}}}, "b": {}}})", "a",
                    "--schema: the form has no control yet for \"patternProperties\" at #/properties/a: asked for "
                    "as JSON text"},
        UnbuiltPart{"any_type", R"({"properties": {"a": {"type": ["string", "number", "boolean", "object"]}}})", "a",
                    "--schema: the form has no control yet for type [\"string\",\"number\",\"boolean\",\"object\"] "
                    "at #/properties/a: asked for as JSON text"},
        UnbuiltPart{"mixed_choices", R"({"properties": {"a": {"enum": ["x", 1]}}})", "a",
                    "--schema: the form has no control yet for choices that are not all texts, all numbers or all "
                    "true/false at #/properties/a: asked for as JSON text"},
        UnbuiltPart{"list_of_objects", R"({"properties": {"a": {"type": "array", "items": {"type": "object"}}}})", "a",
                    "--schema: the form has no control yet for a list of objects with no properties at "
                    "#/properties/a/items: asked for as JSON text"},
        UnbuiltPart{"list_of_objects_holding_lists",
                    R"({"properties": {"a": {"type": "array", "items": {"properties": {"b": {"type": "array"}}}}}})",
                    "b",
                    "--schema: the form has no control yet for a list of objects that hold lists or objects at "
                    "#/properties/a/items/properties/b: asked for as JSON text"},
        UnbuiltPart{"list_of_objects_holding_lists_of_lists",
                    R"({"properties": {"a": {"type": "array", "items": {"properties": {"b": {"type": "array",
                        "items": {"type": "array"}}}}}}})",
                    "b",
                    "--schema: the form has no control yet for a list of values that are not texts, numbers or "
                    "choices at #/properties/a/items/properties/b/items: asked for as JSON text"},
        UnbuiltPart{"list_of_dates",
                    R"({"properties": {"a": {"type": "array", "items": {"type": "string", "format": "date"}}}})", "a",
                    "--schema: the form has no control yet for a list of dates or times at #/properties/a/items: "
                    "asked for as JSON text"},
        UnbuiltPart{"list_default_no_list", R"({"properties": {"a": {"type": "array", "items": {}, "default": "x"}}})",
                    "a",
                    "--schema: the form has no control yet for a list whose default is no list at #/properties/a: "
                    "asked for as JSON text"},
        UnbuiltPart{"choices_of_schemas", R"({"properties": {"a": {"oneOf": [{"const": "x", "maxLength": 1}]}}})", "a",
                    "--schema: the form has no control yet for \"oneOf\" of schemas at #/properties/a/oneOf/0: "
                    "asked for as JSON text"},
        UnbuiltPart{"boolean_schema", R"({"properties": {"a": true, "b": {}}})", "a",
                    "--schema: the form has no control yet for a schema of true or false at #/properties/a: asked "
                    "for as JSON text"},
        // Inside, "#/$defs/a" would mean the $defs beside that $id.
        UnbuiltPart{"nested_id",
                    R"({"properties": {"a": {"$id": "https://example.org/a", "$defs": {"b": {}}, "$ref": "#/$defs/b"}},
                        "$defs": {"b": {"type": "integer"}}})",
                    "a",
                    "--schema: the form has no control yet for a nested $id at #/properties/a: asked for as JSON "
                    "text"},
        UnbuiltPart{"nested_draft4_id",
                    R"({"$schema": "http://json-schema.org/draft-04/schema#", "id": "https://example.org/s",
                        "properties": {"a": {"id": "a.json", "definitions": {"b": {}}, "$ref": "#/definitions/b"}},
                        "definitions": {"b": {"type": "integer"}}})",
                    "a",
                    "--schema: the form has no control yet for a nested id at #/properties/a: asked for as JSON text"},
        UnbuiltPart{"nested_object_with_rows",
                    R"({"properties": {"o": {"properties": {"a": {}}, "required": ["b"]}, "c": {}}})", "o",
                    "--schema: the form has no control yet for required \"b\", which is no property at "
                    "#/properties/o: asked for as JSON text"},
        // A name a form cannot send: the object that holds it.
        UnbuiltPart{"name_not_sent", R"({"properties": {"o": {"properties": {"a\nb": {}}}, "c": {}}})", "o",
                    "--schema: the form has no control yet for the property name \"o.a\nb\", which a form cannot "
                    "send, at #/properties/o/properties/a\nb: asked for as JSON text"},
        UnbuiltPart{"same_name_twice", R"({"properties": {"a.b": {}, "a": {"properties": {"b": {}}}}})", "a",
                    "--schema: the form has no control yet for two fields sent as \"a.b\" at "
                    "#/properties/a/properties/b: asked for as JSON text"},
        UnbuiltPart{"cancel_name", R"({"properties": {"_action_": {}}})", "_DOCUMENT_",
                    "--schema: the form has no control yet for the property name \"_action_\", which a form cannot "
                    "send, at #/properties/_action_: asked for as JSON text"},
        // The document as a whole.
        UnbuiltPart{"whole_any_of", R"({"anyOf": [{"properties": {"a": {}}}]})", "_DOCUMENT_",
                    "--schema: the form has no control yet for \"anyOf\" at #: asked for as JSON text"},
        UnbuiltPart{"whole_not_an_object", R"({"type": "string"})", "_DOCUMENT_",
                    "--schema: the form has no control yet for a document that is no object at #: asked for as JSON "
                    "text"},
        UnbuiltPart{"whole_without_properties", R"({"type": "object", "additionalProperties": true})", "_DOCUMENT_",
                    "--schema: the form has no control yet for an object with no properties at #: asked for as JSON "
                    "text"},
        UnbuiltPart{"whole_with_rows", R"({"properties": {"a": {}}, "required": ["b"]})", "_DOCUMENT_",
                    "--schema: the form has no control yet for required \"b\", which is no property at #: asked "
                    "for as JSON text"}),
    [](const testing::TestParamInfo<UnbuiltPart>& info) { return std::string(info.param.name); });

// A nested $id that is only a fragment (schema generators give every
// property one), or the document's own (reached by a $ref to "#"), names a
// place in the document: the field is built.
TEST(UnbuiltPartTest, FragmentIdsAreNoOtherDocument) {
  const SchemaForm form = ReadSchemaForm(
      R"({"$id": "https://example.org/s.json", "properties": {"a": {"$id": "#/properties/a", "type": "string"},
                                                               "b": {"$ref": "#"}}})",
      std::nullopt);
  ASSERT_EQ(form.fields.size(), 2u);
  EXPECT_EQ(form.fields[0].type, FieldType::Text);
  // The document within itself repeats it.
  EXPECT_EQ(Describe(form.fields), "a:text\nb:group\nb.a:text\nb.b:group\nb.b.a:text\nb.b.b:json\n");
  EXPECT_EQ(form.warnings, std::vector<std::string>{"--schema: the form has no control yet for $ref \"#\" inside "
                                                    "itself at #/properties/b/properties/b/properties/b: asked for "
                                                    "as JSON text"});
}

// One line for every part asked for as JSON text: the first three named.
TEST(UnbuiltPartTest, ManyPartsAreOneLine) {
  const SchemaForm form = ReadSchemaForm(
      R"({"properties": {"a": {"type": "array", "items": {"type": "array"}}, "b": {"patternProperties": {}}, "c": {"propertyNames": {}}, "d": {"prefixItems": []}, "e": {}}})",
      std::nullopt);
  EXPECT_EQ(form.warnings,
            std::vector<std::string>{
                "--schema: the form has no control yet for a list of values that are not texts, numbers or choices "
                "at #/properties/a/items; "
                "\"patternProperties\" at #/properties/b; \"propertyNames\" at #/properties/c and 1 more: asked "
                "for as JSON text"});
  EXPECT_EQ(form.fields[4].type, FieldType::Text);
}

// One document with a single fault and the error it must give. The name becomes the end of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct BadSchema {
  const char* name;
  const char* schema;
  const char* ui;  // nullptr: none
  // The complete text, compared exactly. It starts with the option whose document is at fault and,
  // unless the text is not valid JSON, ends with the place in that document as a path from #. For
  // a fault in the ui-schema the path runs through the ui-schema, so it reads #/a and not
  // #/properties/a.
  const char* message;
};

class BadSchemaTest : public testing::TestWithParam<BadSchema> {};

TEST_P(BadSchemaTest, IsAFormErrorNamingWhatAndWhere) {
  const BadSchema& bad = GetParam();
  try {
    ReadSchemaForm(bad.schema, bad.ui ? std::optional<std::string>(bad.ui) : std::nullopt);
    FAIL() << "no error";
  } catch (const FormError& error) {
    EXPECT_EQ(std::string(error.what()), bad.message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSchemaTest,
    testing::Values(
        BadSchema{"broken_json", "{\"properties\": {\n\"a\": }", nullptr,
                  "--schema: not valid JSON: parse error at line 2, column 6: syntax error while parsing value - "
                  "unexpected '}'; expected '[', '{', or a literal"},
        BadSchema{"broken_ui_json", R"({"properties": {"a": {}}})", "[",
                  "--ui-schema: not valid JSON: parse error at line 1, column 2: syntax error while parsing value - "
                  "unexpected end of input; expected '[', '{', or a literal"},
        BadSchema{"alternatives_no_list", R"({"properties": {"a": {"anyOf": []}}})", nullptr,
                  "--schema: anyOf must be a list of schemas at #/properties/a/anyOf"},
        BadSchema{"properties_no_object_in_an_alternative",
                  R"({"properties": {"a": {"anyOf": [{"type": "string"}, {"properties": "x"}]}}})", nullptr,
                  "--schema: properties must be an object at #/properties/a/anyOf/1/properties"},
        BadSchema{"properties_no_object_in_a_condition",
                  R"({"properties": {"a": {"type": "string"}}, "if": {"required": ["a"]},
                      "then": {"properties": {"b": {"properties": "x"}}}})",
                  nullptr, "--schema: properties must be an object at #/then/properties/b/properties"},
        BadSchema{"no_schema_in_dependent_schemas",
                  R"({"properties": {"a": {"type": "string"}}, "dependentSchemas": {"a": 3}})", nullptr,
                  "--schema: a schema must be a JSON object, or true or false at #/dependentSchemas/a"},
        BadSchema{"choices_no_list_in_an_alternative",
                  R"({"properties": {"a": {"anyOf": [{"type": "integer"}, {"const": "auto", "oneOf": "x"}]}}})",
                  nullptr, "--schema: oneOf must be a list of choices at #/properties/a/anyOf/1/oneOf"},
        BadSchema{"unresolved_ref", R"({"properties": {"a": {"$ref": "#/$defs/missing"}}})", nullptr,
                  "--schema: $ref \"#/$defs/missing\" does not resolve at #/properties/a"},
        BadSchema{"ref_loop", R"({"properties": {"a": {"$ref": "#/$defs/x"}}, "$defs": {"x": {"$ref": "#/$defs/x"}}})",
                  nullptr, "--schema: $ref \"#/$defs/x\" leads back to itself at #/properties/a"},
        BadSchema{"ref_to_no_schema",
                  R"({"properties": {"a": {"default": 5}, "b": {"$ref": "#/properties/a/default"}}})", nullptr,
                  "--schema: $ref \"#/properties/a/default\" does not resolve at #/properties/b"},
        BadSchema{"number_beyond_a_double", R"({"properties": {"a": {"default": 1e400}}})", nullptr,
                  "--schema: not valid JSON: number overflow parsing '1e400'"},
        BadSchema{"count_beyond_reason", R"({"properties": {"a": {"maxLength": 1e20}}})", nullptr,
                  "--schema: maxLength must be a whole number, 0 or more at #/properties/a/maxLength"},
        BadSchema{"subschema_not_a_schema", R"({"properties": {"a": 5}})", nullptr,
                  "--schema: a schema must be a JSON object, or true or false at #/properties/a"},
        BadSchema{"items_not_schemas", R"({"properties": {"a": {"items": [{}, 5]}}})", nullptr,
                  "--schema: a schema must be a JSON object, or true or false at #/properties/a/items/1"},
        BadSchema{"negative_length", R"({"properties": {"a": {"maxLength": -1}}})", nullptr,
                  "--schema: maxLength must be a whole number, 0 or more at #/properties/a/maxLength"},
        BadSchema{"zero_multiple", R"({"properties": {"a": {"type": "number", "multipleOf": 0}}})", nullptr,
                  "--schema: multipleOf must be greater than 0 at #/properties/a/multipleOf"},
        BadSchema{"ui_flag_not_a_flag", R"({"properties": {"a": {}}})", R"({"a": {"ui:options": {"readonly": 1}}})",
                  "--ui-schema: ui:readonly must be true or false at #/a/ui:readonly"},
        BadSchema{"ui_enum_names_not_a_list", R"({"properties": {"a": {"enum": [1]}}})",
                  R"({"a": {"ui:enumNames": "one"}})",
                  "--ui-schema: ui:enumNames must be a list of labels at #/a/ui:enumNames"},
        BadSchema{"ui_order_leaves_out", R"({"properties": {"a": {}, "b": {}}})", R"({"ui:order": ["b"]})",
                  "--ui-schema: ui:order leaves out \"a\" (add it, or \"*\") at #/ui:order"},
        // The browser would send its encoding's name in its value.
        BadSchema{
            "hidden_charset", R"({"properties": {"_charset_": {"type": "string", "default": "x"}}})",
            R"({"_charset_": {"ui:widget": "hidden"}})",
            "--ui-schema: a hidden field named _charset_ sends the form's encoding, not its value at #/_charset_"}),
    [](const testing::TestParamInfo<BadSchema>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace formsnare
