#include "form/schema_fields.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

#include <glib.h>
#include <glib/gi18n.h>

#include "form/form_error.h"
#include "form/schema_bundle.h"
#include "form/schema_document.h"
#include "form/schema_folder.h"
#include "system/json_pointer.h"
#include "system/text_format.h"

namespace formsnare {

namespace {

// The ui-schema keywords the form reads (react-jsonschema-form's): any
// other is reported and ignored, as that renderer ignores what it does not
// use.
constexpr std::array<std::string_view, 11> UiKeywords{"ui:widget",    "ui:order",    "ui:help",        "ui:placeholder",
                                                      "ui:autofocus", "ui:title",    "ui:description", "ui:enumNames",
                                                      "ui:readonly",  "ui:disabled", "ui:rows"};

[[noreturn]] void UiFail(const std::string& what, const std::string& where) {
  throw FormError(Printf(_("--ui-schema: %s at %s"), what.c_str(), where.c_str()));
}

std::string Member(const std::string& where, const std::string& key) { return where + "/" + PointerPart(key); }

std::optional<std::string> TextOf(const JsonDocument& object, const char* key, const std::string& where,
                                  void (*fail)(const std::string&, const std::string&)) {
  if (!object.is_object() || !object.contains(key)) return std::nullopt;
  const JsonDocument& value = object[key];
  if (!value.is_string()) fail(Printf(_("%s must be a text"), key), Member(where, key));
  return value.get<std::string>();
}

std::optional<std::string> SchemaText(const JsonDocument& schema, const char* key, const std::string& where) {
  return TextOf(schema, key, where, SchemaDocument::Fail);
}

std::optional<std::string> UiText(const JsonDocument& ui, const char* key, const std::string& where) {
  return TextOf(ui, key, where, UiFail);
}

bool SchemaFlag(const JsonDocument& schema, const char* key, const std::string& where) {
  if (!schema.contains(key)) return false;
  if (!schema[key].is_boolean()) SchemaDocument::Fail(Printf(_("%s must be true or false"), key), Member(where, key));
  return schema[key].get<bool>();
}

// A number keyword's value as the page compares it ("1.5", "1e+308").
std::optional<std::string> SchemaNumber(const JsonDocument& schema, const char* key, const std::string& where) {
  if (!schema.contains(key)) return std::nullopt;
  const JsonDocument& value = schema[key];
  if (!value.is_number()) SchemaDocument::Fail(Printf(_("%s must be a number"), key), Member(where, key));
  return value.dump();
}

// minLength, minItems and the like: a whole number, 0 or more (2.0 is one).
std::optional<std::string> SchemaCount(const JsonDocument& schema, const char* key, const std::string& where) {
  if (!schema.contains(key)) return std::nullopt;
  const JsonDocument& value = schema[key];
  const double number = value.is_number() ? value.get<double>() : -1;
  // (Beyond 2^53 no count means anything to a form; the cast needs less than 2^63.)
  if (!value.is_number() || number < 0 || number > 9e15 || number != static_cast<double>(static_cast<int64_t>(number)))
    SchemaDocument::Fail(Printf(_("%s must be a whole number, 0 or more"), key), Member(where, key));
  return std::to_string(static_cast<int64_t>(number));
}

// The JSON type of a choice's value, as "values" gives it back.
ValueKind KindOf(const JsonDocument& value) {
  if (value.is_number()) return ValueKind::Number;
  if (value.is_boolean()) return ValueKind::Truth;
  return ValueKind::Text;
}

struct Choices {
  std::vector<FieldChoice> list;
  ValueKind kind = ValueKind::Text;
  std::optional<std::string> only;  // a "const": the one value there is
};

// The values a schema allows, from "const", "enum" or "oneOf" ({const,
// title}: a label other than the value); none when it allows any.
std::optional<Choices> ChoicesOf(const JsonDocument& schema, const std::string& where) {
  std::vector<std::pair<JsonDocument, std::optional<std::string>>> values;
  if (schema.contains("const")) values.emplace_back(schema["const"], std::nullopt);
  if (schema.contains("enum")) {
    const JsonDocument& list = schema["enum"];
    if (!list.is_array() || list.empty())
      SchemaDocument::Fail(_("enum must be a list of values"), Member(where, "enum"));
    for (const JsonDocument& value : list) values.emplace_back(value, std::nullopt);
  }
  if (schema.contains("oneOf")) {
    const std::string at = Member(where, "oneOf");
    // (Inside an alternative, the document's own check has not been.)
    if (!schema["oneOf"].is_array() || schema["oneOf"].empty())
      SchemaDocument::Fail(_("oneOf must be a list of choices"), at);
    for (size_t i = 0; i < schema["oneOf"].size(); ++i) {
      const JsonDocument& choice = schema["oneOf"][i];
      const std::string choiceAt = Member(at, std::to_string(i));
      // Alternatives that are schemas of their own: no list of choices.
      if (!choice.is_object()) SchemaDocument::NotBuilt(_("\"oneOf\" of schemas"), choiceAt);
      for (const auto& [key, unused] : choice.items())
        if (key != "const" && ChecksValues(key)) SchemaDocument::NotBuilt(_("\"oneOf\" of schemas"), choiceAt);
      if (!choice.contains("const")) SchemaDocument::NotBuilt(_("\"oneOf\" of schemas"), choiceAt);
      values.emplace_back(choice["const"], SchemaText(choice, "title", choiceAt));
    }
  }
  if (values.empty()) return std::nullopt;
  if (schema.contains("const") && (schema.contains("enum") || schema.contains("oneOf")))
    SchemaDocument::Fail(_("const is the one value there is: give it without enum or oneOf"), where);
  if (schema.contains("enum") && schema.contains("oneOf"))
    SchemaDocument::Fail(_("give the choices as enum or as oneOf, not both"), where);
  Choices choices;
  choices.kind = KindOf(values.front().first);
  for (const auto& [value, label] : values) {
    // Choices of several JSON types, or of null, objects or lists.
    if (!(value.is_string() || value.is_number() || value.is_boolean()) || KindOf(value) != choices.kind)
      SchemaDocument::NotBuilt(_("choices that are not all texts, all numbers or all true/false"), where);
    const std::string text = FormText(value);
    choices.list.push_back({text, label.value_or(text)});
  }
  if (schema.contains("const")) choices.only = FormText(schema["const"]);
  return choices;
}

// The JSON types a field can be of (all but "null").
constexpr std::array<std::string_view, 6> KnownTypes{"string", "number", "integer", "boolean", "object", "array"};

// The one type besides "null" of a union the form builds a field for (a
// text, a number, an object, ... that may also be null: ["string", "null"]),
// or of a list of one type (["string"]); none for another union.
std::optional<std::string> UnionType(const JsonDocument& type) {
  if (!type.is_array() || type.empty() || type.size() > 2) return std::nullopt;
  std::optional<std::string> other;
  bool null = false;
  for (const JsonDocument& member : type) {
    if (!member.is_string()) return std::nullopt;
    if (member == "null" && !null)
      null = true;
    else if (!other)
      other = member.get<std::string>();
    else
      return std::nullopt;
  }
  if (!other || *other == "null") return std::nullopt;
  return other;
}

// Whether the schema's type is a text or a number that may be null (one
// left empty can be null). An object, a list or true/false that may be
// null is that; a null the document has there is kept.
bool Nullable(const JsonDocument& schema) {
  if (!schema.contains("type") || !schema["type"].is_array() || schema["type"].size() != 2) return false;
  const std::optional<std::string> other = UnionType(schema["type"]);
  return other && (*other == "string" || *other == "number" || *other == "integer");
}

// The schema's JSON type: given, or read from what it holds.
std::string TypeOf(const JsonDocument& schema, const std::string& where) {
  if (schema.contains("type")) {
    const JsonDocument& type = schema["type"];
    const std::optional<std::string> named = type.is_string() ? type.get<std::string>() : UnionType(type);
    // Another union of types, or null alone.
    if (!named || std::find(KnownTypes.begin(), KnownTypes.end(), *named) == KnownTypes.end())
      SchemaDocument::NotBuilt(Printf("type %s", type.dump().c_str()), where);
    return *named;
  }
  if (schema.contains("properties")) return "object";
  if (schema.contains("items")) return "array";
  if (auto choices = ChoicesOf(schema, where)) {
    if (choices->kind == ValueKind::Number) return "number";
    if (choices->kind == ValueKind::Truth) return "boolean";
  }
  return "string";
}

// A line about a ui-schema entry the form does not use.
std::string UiWarning(const std::string& what, const std::string& where) {
  return Printf(_("--ui-schema: %s at %s"), what.c_str(), where.c_str());
}

// A ui-schema's part for one field or object: its keys checked, the
// properties it names checked against the schema's. What the form does not
// use is reported in `warnings` and ignored.
void CheckUi(const JsonDocument& ui, const std::string& where, const JsonDocument* properties,
             std::vector<std::string>& warnings) {
  if (ui.is_null()) return;
  if (!ui.is_object()) UiFail(_("a ui-schema entry must be a JSON object"), where);
  for (const auto& [key, value] : ui.items()) {
    if (key.starts_with("ui:")) {
      if (std::find(UiKeywords.begin(), UiKeywords.end(), key) == UiKeywords.end())
        warnings.push_back(UiWarning(Printf(_("%s is not read by the form (ignored)"), key.c_str()), where));
    } else if (!properties || !properties->contains(key)) {
      warnings.push_back(UiWarning(Printf(_("\"%s\" is no property of the schema (ignored)"), key.c_str()), where));
    }
  }
}

// An entry's "ui:options" ({"rows": 5}) read as the keywords they stand
// for ("ui:rows"), as react-jsonschema-form reads them; the entry's own
// keyword comes first.
JsonDocument WithOptions(JsonDocument ui, const std::string& where, std::vector<std::string>& warnings) {
  if (!ui.is_object() || !ui.contains("ui:options")) return ui;
  const JsonDocument options = ui["ui:options"];
  ui.erase("ui:options");
  if (!options.is_object()) {
    warnings.push_back(UiWarning(_("ui:options is not an object (ignored)"), Member(where, "ui:options")));
    return ui;
  }
  for (const auto& [key, value] : options.items())
    if (!ui.contains("ui:" + key)) ui["ui:" + key] = value;
  return ui;
}

JsonDocument UiOf(const JsonDocument& ui, const std::string& name, const std::string& where,
                  std::vector<std::string>& warnings) {
  return WithOptions(ui.is_object() && ui.contains(name) ? ui[name] : JsonDocument(), where, warnings);
}

// The one field of a document the form cannot build fields for.
constexpr const char* DocumentName = "_DOCUMENT_";

// How deep objects may nest in a form.
constexpr size_t MostNesting = 32;
// A form for a person to fill in; the largest real ones have a few hundred.
constexpr size_t MostFields = 2000;
// Parts typed as JSON in the place of what did not fit in those.
constexpr size_t MostPartsPastTheLimit = 500;
// Objects inside an entry of a list of objects, one in another: deeper,
// the list is JSON text.
constexpr int MostEntryNesting = 3;
// Levels of an object that holds itself (a menu's submenu, a person's
// parent): deeper, the part is JSON text.
constexpr long MostLevels = 3;
// The fields those folded levels may add to a form, all of them together.
constexpr size_t MostFoldedFields = 100;
// Raised through the members of a folded level grown beyond that.
struct FoldTooLarge {};
// Raised through everything once even the parts past the limit are too
// many: the document is one JSON text.
struct FormTooLarge {};
// Switches among alternatives inside each other: deeper, the part is JSON text.
constexpr int MostAlternativesNesting = 2;

// One more switch inside the ones being built (`depth` of them), for as
// long as it lives; past MostAlternativesNesting, that part is JSON text.
class SwitchLevel {
 public:
  SwitchLevel(int& depth, const char* keyword, const std::string& where) : depth_(depth) {
    if (depth_ >= MostAlternativesNesting)
      SchemaDocument::NotBuilt(Printf(_("\"%s\" inside %d more"), keyword, static_cast<int>(MostAlternativesNesting)),
                               where);
    ++depth_;
  }
  ~SwitchLevel() { --depth_; }
  SwitchLevel(const SwitchLevel&) = delete;
  SwitchLevel& operator=(const SwitchLevel&) = delete;

 private:
  int& depth_;
};

class FormBuilder {
 public:
  explicit FormBuilder(const SchemaDocument& schema) : schema_(schema) {}

  // An object's properties as fields, in the order of the schema or of
  // ui:order.
  std::vector<Field> Properties(const JsonDocument& object, const std::string& where, const JsonDocument& ui,
                                const std::string& uiWhere, const Field* parent) {
    static const JsonDocument None = JsonDocument::object();
    const JsonDocument& properties = object.contains("properties") ? object["properties"] : None;
    CheckUi(ui, uiWhere, &properties, warnings_);
    std::set<std::string> required;
    if (object.contains("required")) {
      const JsonDocument& list = object["required"];
      const std::string at = Member(where, "required");
      if (!list.is_array()) SchemaDocument::Fail(_("required must be a list of property names"), at);
      for (const JsonDocument& name : list) {
        if (!name.is_string()) SchemaDocument::Fail(_("required must be a list of property names"), at);
        // A member that only additionalProperties or patternProperties give.
        if (!properties.contains(name.get<std::string>()))
          SchemaDocument::NotBuilt(Printf(_("required %s, which is no property"), name.dump().c_str()), where);
        required.insert(name.get<std::string>());
      }
    }
    std::vector<Field> fields;
    for (const std::string& name : Order(properties, ui, uiWhere))
      fields.push_back(PropertyOrJson(name, properties[name], Member(Member(where, "properties"), name),
                                      UiOf(ui, name, Member(uiWhere, name), warnings_), Member(uiWhere, name),
                                      required.contains(name), parent));
    if (object.contains("if")) ConditionalFields(object, object, where, "if", ui, uiWhere, parent, fields);
    // The "if"s of the parts of an "allOf", each its own: "if2", "if3", ...
    const std::string conditionsKey(SchemaDocument::ConditionsKey);
    if (object.contains(conditionsKey) && object[conditionsKey].is_array()) {
      int number = object.contains("if") ? 2 : 1;
      for (const JsonDocument& condition : object[conditionsKey]) {
        const std::string name = number == 1 ? "if" : "if" + std::to_string(number);
        const std::string at = condition.value("at", where);
        ++number;
        ConditionalFields(object, condition, at, name, ui, uiWhere, parent, fields);
      }
    }
    DependentFields(object, where, ui, uiWhere, parent, fields);
    return fields;
  }

  // "then" and "else" of an object that add properties: their fields, shown
  // as the "if" holds or not. What they only check (a "required", a bound
  // on a property there is a field for) is left to the whole schema's
  // check. The page follows a condition of properties with "const" or
  // "enum", and "required" names; another is JSON text.
  // (`condition`: what holds "if", "then" and "else", written at `where`:
  // the object itself, or a part of its "allOf"; `name`: what the blocks
  // are sent as, "if" or "if2" and on.)
  void ConditionalFields(const JsonDocument& object, const JsonDocument& condition, const std::string& where,
                         const std::string& name, const JsonDocument& ui, const std::string& uiWhere,
                         const Field* parent, std::vector<Field>& fields) {
    if (!condition.contains("if")) return;
    const std::string prefix = parent ? parent->name + "." : "";
    std::optional<std::string> tests;
    for (const char* branch : {"then", "else"}) {
      if (!condition.contains(branch)) continue;
      const std::string branchAt = Member(where, branch);
      const JsonDocument added = schema_.Resolved(condition[branch], branchAt);
      if (AddedNames(object, added).empty()) continue;
      if (!tests) tests = ConditionTests(schema_.Resolved(condition["if"], Member(where, "if")), prefix, fields, where);
      fields.push_back(ConditionalBlock(object, added, branchAt, prefix + name + "." + branch, *tests,
                                        branch == std::string_view("then"), ui, uiWhere, parent));
    }
  }

  // "dependentSchemas" (and the older "dependencies" that hold schemas) that
  // add properties: their fields, shown while the property each is keyed by
  // is filled in, and sent with an entry "dependent.NAME". A list of names
  // ("dependencies" as "dependentRequired") only checks, as does what adds
  // no field.
  void DependentFields(const JsonDocument& object, const std::string& where, const JsonDocument& ui,
                       const std::string& uiWhere, const Field* parent, std::vector<Field>& fields) {
    const std::string prefix = parent ? parent->name + "." : "";
    for (const char* keyword : {"dependentSchemas", "dependencies"}) {
      if (!object.contains(keyword)) continue;
      const JsonDocument& dependents = object[keyword];
      const std::string at = Member(where, keyword);
      if (!dependents.is_object()) SchemaDocument::Fail(Printf(_("%s must be an object"), keyword), at);
      for (const auto& [name, given] : dependents.items()) {
        if (given.is_array()) continue;
        const std::string dependentAt = Member(at, name);
        const JsonDocument added = schema_.Resolved(given, dependentAt);
        if (AddedNames(object, added).empty()) continue;
        const std::string tests = ConditionTests(JsonDocument{{"required", {name}}}, prefix, fields, dependentAt);
        std::string blockName = prefix;
        blockName += "dependent.";
        blockName += name;
        fields.push_back(ConditionalBlock(object, added, dependentAt, blockName, tests, true, ui, uiWhere, parent));
      }
    }
  }

  // The properties a conditional part adds that the object does not have.
  static std::vector<std::string> AddedNames(const JsonDocument& object, const JsonDocument& added) {
    std::vector<std::string> names;
    if (!added.is_object() || !added.contains("properties") || !added["properties"].is_object()) return names;
    const bool own = object.contains("properties") && object["properties"].is_object();
    for (const auto& [name, schema] : added["properties"].items())
      if (!own || !object["properties"].contains(name)) names.push_back(name);
    return names;
  }

  // The block of the fields `added` gives, shown while `tests` give `holds`.
  Field ConditionalBlock(const JsonDocument& object, const JsonDocument& added, const std::string& addedAt,
                         const std::string& name, const std::string& tests, bool holds, const JsonDocument& ui,
                         const std::string& uiWhere, const Field* parent) {
    Field block;
    block.type = FieldType::Conditional;
    block.name = name;
    block.path = parent ? parent->path : std::vector<std::string>();
    NameOnce(block.name, addedAt);
    block.condition = "{\"tests\": " + tests + ", \"holds\": " + (holds ? "true" : "false") + "}";
    std::set<std::string> needed;
    if (added.contains("required") && added["required"].is_array())
      for (const JsonDocument& member : added["required"])
        if (member.is_string()) needed.insert(member.get<std::string>());
    for (const std::string& member : AddedNames(object, added)) {
      const std::string at = Member(Member(addedAt, "properties"), member);
      block.members.push_back(PropertyOrJson(member, added["properties"][member], at,
                                             UiOf(ui, member, Member(uiWhere, member), warnings_),
                                             Member(uiWhere, member), needed.contains(member), parent));
    }
    return block;
  }

  // An "if" as the page tests it, JSON text; raises UnbuiltStructure for one
  // it cannot.
  static std::string ConditionTests(const JsonDocument& condition, const std::string& prefix,
                                    const std::vector<Field>& fields, const std::string& where) {
    const auto cannot = [&] { SchemaDocument::NotBuilt(_("an \"if\" the form cannot follow"), where); };
    if (!condition.is_object()) cannot();
    const auto shown = [&](const std::string& name) -> const Field& {
      const std::string sent = prefix + name;
      const auto field = std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.name == sent; });
      if (field == fields.end() || field->type == FieldType::Group || field->type == FieldType::Json ||
          field->type == FieldType::List || field->type == FieldType::Rows || field->type == FieldType::Records ||
          field->type == FieldType::Alternatives || field->type == FieldType::Conditional)
        cannot();
      return *field;
    };
    // A value that is always there: a check box that gives false unticked,
    // a field that is null left empty.
    const auto alwaysThere = [](const Field& field) {
      return field.emptyIsNull || (field.type == FieldType::Checkbox && !field.startedAbsent);
    };
    JsonDocument tests = JsonDocument::array();
    for (const auto& [key, value] : condition.items()) {
      if (key == "title" || key == "description" || key == "$comment") continue;
      if (key == "required" && value.is_array()) {
        for (const JsonDocument& name : value) {
          if (!name.is_string()) cannot();
          const Field& field = shown(name.get<std::string>());
          if (!alwaysThere(field)) tests.push_back({{"field", field.name}, {"filled", true}, {"path", field.path}});
        }
      } else if (key == "properties" && value.is_object()) {
        for (const auto& [name, test] : value.items()) {
          if (!test.is_object()) cannot();
          JsonDocument among = JsonDocument::array();
          for (const auto& [word, given] : test.items()) {
            if (word == "const") {
              among.push_back(FormText(given));
            } else if (word == "enum" && given.is_array()) {
              for (const JsonDocument& choice : given) among.push_back(FormText(choice));
            } else if (word != "type" && word != "title" && word != "description") {
              cannot();
            }
          }
          const Field& field = shown(name);
          // (Left empty, such a field is null, which a test of values is about.)
          if (!among.empty())
            tests.push_back({{"field", field.name},
                             {"in", among},
                             {"empty", field.emptyIsNull ? "null" : ""},
                             {"path", field.path}});
        }
      } else {
        cannot();
      }
    }
    return tests.dump();
  }

  // A document of the user's names (no properties of its own, its members
  // described by additionalProperties or one pattern): name–value rows that
  // are the values themselves.
  // (None where the document is no such object.)
  std::optional<Field> DocumentRows(const JsonDocument& root) {
    if (!RowsObject(root)) return std::nullopt;
    schema_.CheckBuildable(WithoutRowKeywords(root), "#");
    Field field;
    field.name = DocumentName;
    NameOnce(field.name, "#");
    field.label = _("The whole document");
    field.required = true;  // (sent as {} when it has no rows)
    field = RowsField(std::move(field), root, "#");
    field.wholeDocument = true;
    return field;
  }

  // The document as a whole as JSON text, sent as the values themselves.
  Field DocumentField(const JsonDocument& root, const JsonDocument& ui, const UnbuiltStructure& unbuilt) {
    names_.clear();
    full_ = false;
    partsPastTheLimit_ = 0;
    namesInOrder_.clear();
    unbuilt_.clear();
    Note(unbuilt);
    static const JsonDocument Untitled = JsonDocument::object();
    JsonDocument described = root.is_object() ? root : Untitled;
    described.erase("title");        // the form's own title
    described.erase("description");  // shown above the field
    Field field = JsonField(DocumentName, described, "#", ui.is_object() ? ui : JsonDocument(), "#", true, nullptr);
    field.label = _("The whole document");
    field.path.clear();
    field.wholeDocument = true;
    return field;
  }

  // What the ui-schema holds that the form does not use, one line each;
  // then, in one line, the parts asked for as JSON text.
  std::vector<std::string> TakeWarnings() {
    if (!unbuilt_.empty()) {
      std::string parts;
      for (size_t i = 0; i < unbuilt_.size() && i < 3; ++i) parts += (i ? "; " : "") + unbuilt_[i];
      if (unbuilt_.size() > 3) parts += Printf(_(" and %d more"), static_cast<int>(unbuilt_.size() - 3));
      warnings_.push_back(
          Printf(_("--schema: the form has no control yet for %s: asked for as JSON text"), parts.c_str()));
      unbuilt_.clear();
    }
    return std::move(warnings_);
  }

 private:
  std::vector<std::string> Order(const JsonDocument& properties, const JsonDocument& ui, const std::string& uiWhere) {
    std::vector<std::string> names;
    for (const auto& [name, unused] : properties.items()) names.push_back(name);
    if (!ui.is_object() || !ui.contains("ui:order")) return names;
    const JsonDocument& order = ui["ui:order"];
    const std::string at = Member(uiWhere, "ui:order");
    if (!order.is_array()) UiFail(_("ui:order must be a list of property names"), at);
    std::vector<std::string> listed;
    for (const JsonDocument& name : order) {
      if (!name.is_string() || (name != "*" && !properties.contains(name.get<std::string>())))
        UiFail(Printf(_("ui:order names %s, which is no property"), name.dump().c_str()), at);
      if (std::find(listed.begin(), listed.end(), name.get<std::string>()) != listed.end())
        UiFail(Printf(_("ui:order names %s twice"), name.dump().c_str()), at);
      listed.push_back(name.get<std::string>());
    }
    // "*" stands for the properties not named, in the schema's order.
    std::vector<std::string> rest;
    for (const std::string& name : names)
      if (std::find(listed.begin(), listed.end(), name) == listed.end()) rest.push_back(name);
    const auto star = std::find(listed.begin(), listed.end(), "*");
    if (star == listed.end()) {
      if (!rest.empty()) UiFail(Printf(_("ui:order leaves out \"%s\" (add it, or \"*\")"), rest.front().c_str()), at);
      return listed;
    }
    const auto place = listed.erase(star);
    listed.insert(place, rest.begin(), rest.end());
    return listed;
  }

  // The property's field, or, where the form has no control for what its
  // schema describes, a field for its value as JSON text. What was
  // registered for the field that could not be built is forgotten.
  Field PropertyOrJson(const std::string& key, const JsonDocument& given, const std::string& where,
                       const JsonDocument& ui, const std::string& uiWhere, bool required, const Field* parent) {
    const size_t namesBefore = namesInOrder_.size(), warningsBefore = warnings_.size(), open = openRefs_.size(),
                 unbuiltBefore = unbuilt_.size(), entryMembersBefore = entryMembers_;
    try {
      return PropertyField(key, given, where, ui, uiWhere, required, parent);
    } catch (const UnbuiltStructure& unbuilt) {
      // (What its members noted is inside the JSON text now.)
      openRefs_.resize(open);
      for (size_t i = namesBefore; i < namesInOrder_.size(); ++i) {
        names_.erase(namesInOrder_[i]);
        foldedNames_.erase(namesInOrder_[i]);
      }
      namesInOrder_.resize(namesBefore);
      warnings_.resize(warningsBefore);
      unbuilt_.resize(unbuiltBefore);
      entryMembers_ = entryMembersBefore;
      Note(unbuilt);
      return JsonField(key, given, where, ui, uiWhere, required, parent);
    }
  }

  // A property the schema calls "deprecated" says so first in its help:
  // the user may leave it, as the schema's authors would have it.
  static void SayDeprecated(Field& field, const JsonDocument& schema) {
    if (!schema.is_object() || !schema.contains("deprecated") || schema["deprecated"] != true) return;
    field.hint = field.hint ? std::string(_("Deprecated.")) + " " + *field.hint : _("Deprecated.");
  }

  // What is asked for as JSON text, for the warning: what and where.
  void Note(const UnbuiltStructure& unbuilt) {
    std::string what = unbuilt.what();
    if (what.starts_with("--schema: ")) what.erase(0, 10);
    unbuilt_.push_back(what);
  }

  // A value as JSON text: the property's label and help, its default as
  // JSON writes it; the page checks that it is JSON.
  Field JsonField(const std::string& key, const JsonDocument& given, const std::string& where, const JsonDocument& ui,
                  const std::string& uiWhere, bool required, const Field* parent) {
    Field field;
    field.name = parent ? parent->name + "." + key : key;
    field.path = parent ? parent->path : std::vector<std::string>();
    field.path.push_back(key);
    NameOnce(field.name, where, false);
    field.type = FieldType::Json;
    field.kind = ValueKind::Json;
    field.required = required;
    const JsonDocument& own = given.is_object() ? given : JsonDocument::object();
    field.label = UiText(ui, "ui:title", uiWhere);
    if (!field.label && own.contains("title") && own["title"].is_string()) field.label = own["title"];
    if (!field.label) field.label = key;
    if (own.contains("description") && own["description"].is_string()) field.hint = own["description"];
    SayDeprecated(field, own);
    field.readOnly = own.contains("readOnly") && own["readOnly"] == true;
    if (own.contains("default")) field.values = {own["default"].dump(own["default"].is_structured() ? 2 : -1)};
    const auto lines = field.values.empty() ? 1 : std::count(field.values[0].begin(), field.values[0].end(), '\n') + 1;
    field.rows = static_cast<int>(std::clamp<decltype(lines)>(lines, 3, 12));
    return field;
  }

  Field PropertyField(const std::string& key, const JsonDocument& given, const std::string& where,
                      const JsonDocument& ui, const std::string& uiWhere, bool required, const Field* parent) {
    // An object that holds itself through a $ref would never end: each
    // level that repeats one it is in is folded until the user opens it,
    // and the one MostLevels down is asked for as JSON text.
    const std::string target = given.is_object() && given.contains("$ref") && given["$ref"].is_string()
                                   ? given["$ref"].get<std::string>()
                                   : "";
    // (Past the limit, before the schema is even resolved: a large one
    // copied for each of a thousand properties would take seconds.)
    if (full_)
      SchemaDocument::NotBuilt(Printf(_("more fields than a form holds (%d)"), static_cast<int>(MostFields)), where);
    const auto repeats = target.empty() ? 0 : std::count(openRefs_.begin(), openRefs_.end(), target);
    // (One whose folded level was too large once is every time.)
    if (repeats >= MostLevels || (repeats > 0 && unfoldable_.contains(target)))
      SchemaDocument::NotBuilt(Printf(_("$ref \"%s\" inside itself"), target.c_str()), where);
    if (repeats == 0 || folding_) return LevelField(key, given, where, ui, uiWhere, required, parent, target, repeats);
    // The levels an object that holds itself opens are a convenience:
    // where they would add more than a few fields to the form (a schema
    // whose every part refers to the whole), the level is JSON text.
    folding_ = true;
    struct Leave {
      bool& folding;
      ~Leave() { folding = false; }
    } leave{folding_};
    try {
      return LevelField(key, given, where, ui, uiWhere, required, parent, target, repeats);
    } catch (const FoldTooLarge&) {
      unfoldable_.insert(target);
      SchemaDocument::NotBuilt(Printf(_("$ref \"%s\" inside itself"), target.c_str()), where);
    }
  }

  // The property's field, at a level that repeats its $ref `repeats` times.
  Field LevelField(const std::string& key, const JsonDocument& given, const std::string& where, const JsonDocument& ui,
                   const std::string& uiWhere, bool required, const Field* parent, const std::string& target,
                   long repeats) {
    JsonDocument schema = schema_.Resolved(given, where);
    if (const char* switchKeyword = SwitchKeyword(schema, where))
      return AlternativesField(key, schema, switchKeyword, where, ui, uiWhere, required, parent);
    const bool nameValueRows = RowsObject(schema);
    schema_.CheckBuildable(nameValueRows ? WithoutRowKeywords(schema) : schema, where);
    Field field;
    field.name = parent ? parent->name + "." + key : key;
    field.path = parent ? parent->path : std::vector<std::string>();
    field.path.push_back(key);
    // An object that holds itself through a $ref would never end.
    if (field.path.size() > MostNesting)
      SchemaDocument::NotBuilt(Printf(_("objects nested more than %d deep (a $ref to an object that holds it?)"),
                                      static_cast<int>(MostNesting)),
                               where);
    NameOnce(field.name, where);
    field.label = UiText(ui, "ui:title", uiWhere);
    if (!field.label) field.label = SchemaText(schema, "title", where);
    if (!field.label) field.label = key;
    auto description = UiText(ui, "ui:description", uiWhere);
    if (!description) description = SchemaText(schema, "description", where);
    const auto help = UiText(ui, "ui:help", uiWhere);
    if (description && help)
      field.hint = *description + " " + *help;
    else
      field.hint = description ? description : help;
    SayDeprecated(field, schema);
    field.placeholder = UiText(ui, "ui:placeholder", uiWhere);
    if (!field.placeholder && schema.contains("examples")) {
      const JsonDocument& examples = schema["examples"];
      if (!examples.is_array()) SchemaDocument::Fail(_("examples must be a list"), Member(where, "examples"));
      if (!examples.empty()) field.placeholder = FormText(examples.front());
    }
    field.autofocus = UiFlag(ui, "ui:autofocus", uiWhere);
    field.readOnly = SchemaFlag(schema, "readOnly", where) || UiFlag(ui, "ui:readonly", uiWhere) ||
                     UiFlag(ui, "ui:disabled", uiWhere);
    field.required = required;
    const std::string type = TypeOf(schema, where);
    const auto widget = UiText(ui, "ui:widget", uiWhere);

    if (nameValueRows) return RowsField(std::move(field), schema, where);
    if (type == "object") {
      if (widget) WidgetDoesNotFit(*widget, type, uiWhere);
      field.type = FieldType::Group;
      field.folded = repeats > 0;
      // An optional object is made only by the members put in it.
      field.startedAbsent = !field.required;
      field.required = false;
      if (!target.empty()) openRefs_.push_back(target);
      field.members = Properties(schema, where, ui, uiWhere, &field);
      if (!target.empty()) openRefs_.pop_back();
      return field;
    }
    CheckUi(ui, uiWhere, nullptr, warnings_);
    if (type == "array") return ArrayField(std::move(field), schema, where, ui, widget, uiWhere);

    field.kind = type == "boolean" ? ValueKind::Truth : type == "string" ? ValueKind::Text : ValueKind::Number;
    if (schema.contains("default") && !schema["default"].is_null()) field.values = {FormText(schema["default"])};
    // A text or number that may be null: left empty, it is null where it
    // must be there or starts as null, and is never missing for a value.
    if (Nullable(schema)) {
      field.emptyIsNull = field.required || (schema.contains("default") && schema["default"].is_null());
      field.required = false;
    }
    if (auto choices = ChoicesOf(schema, where)) {
      ChoiceField(field, *choices, ui, widget, type, uiWhere);
    } else if (type == "boolean" && widget && (*widget == "radio" || *widget == "select")) {
      // As react-jsonschema-form offers true and false: "Yes" and "No".
      Choices answers;
      answers.kind = ValueKind::Truth;
      answers.list = {{"true", _("Yes")}, {"false", _("No")}};
      ChoiceField(field, answers, ui, widget, type, uiWhere);
    } else if (type == "string") {
      StringField(field, schema, where);
    } else if (type == "boolean") {
      // A check box always gives true or false: there is nothing to require.
      field.type = FieldType::Checkbox;
      // An optional one with no default, left unticked, is no key anybody
      // chose: it stays out of the values.
      field.startedAbsent = !field.required && !schema.contains("default");
      field.required = false;
      field.values = field.values == std::vector<std::string>{"true"} ? std::vector<std::string>{"on"}
                                                                      : std::vector<std::string>();
    } else {
      NumberField(field, schema, where, type == "integer");
    }
    if (widget) ApplyWidget(field, *widget, type, uiWhere);
    if (const auto rows = UiCount(ui, "ui:rows", uiWhere); rows && field.type == FieldType::Textarea)
      field.rows = std::max(1, *rows);
    // The control shows a time without its offset, and the page adds it back
    // when the form is sent (a hidden one sends the default as it is).
    if (field.withZone) MoveZoneOut(field);
    return field;
  }

  // The types of a "type" that names two or three besides null; none for
  // one (a text that may be null, say) or for more (any JSON value at all,
  // which is JSON text).
  static std::optional<std::vector<std::string>> FewTypes(const JsonDocument& schema) {
    if (!schema.contains("type") || !schema["type"].is_array()) return std::nullopt;
    std::vector<std::string> types;
    for (const JsonDocument& type : schema["type"]) {
      if (type == "null") continue;
      if (!type.is_string() ||
          std::find(KnownTypes.begin(), KnownTypes.end(), type.get<std::string>()) == KnownTypes.end() ||
          std::find(types.begin(), types.end(), type.get<std::string>()) != types.end())
        return std::nullopt;
      types.push_back(type.get<std::string>());
    }
    if (types.size() < 2 || types.size() > 3) return std::nullopt;
    return types;
  }

  // The keyword of the alternatives a value is a switch among, or none.
  // A value of one of a few types ("type": ["string", "array"]) is a switch
  // among them, as an "anyOf" of each type would be (a null among them is
  // not offered: a document's null is kept, as JSON text). Alternatives
  // that only check (each "required" of its own, say) leave the field as
  // it is, and the whole schema's check to them; one of a value or null is
  // that value, empty for null. `schema` is changed to say so.
  const char* SwitchKeyword(JsonDocument& schema, const std::string& where) const {
    if (const auto types = FewTypes(schema); types && !schema.contains("anyOf") && !schema.contains("oneOf")) {
      schema["anyOf"] = JsonDocument::array();
      for (const std::string& type : *types) schema["anyOf"].push_back({{"type", type}});
      schema.erase("type");
    }
    const char* switchKeyword = AlternativesKeyword(schema);
    if (!switchKeyword) return nullptr;
    if (OnlyChecks(schema[switchKeyword])) {
      schema.erase(switchKeyword);
      return nullptr;
    }
    JsonDocument nonNull = JsonDocument::array();
    for (const JsonDocument& option : schema[switchKeyword])
      if (!IsNullSchema(schema_.Resolved(option, where))) nonNull.push_back(option);
    if (nonNull.size() != 1 || schema[switchKeyword].size() != 2) return switchKeyword;
    JsonDocument single = WithOuter(schema, switchKeyword, schema_.Resolved(nonNull[0], where));
    for (const char* own : {"title", "description", "default", "examples"})
      if (schema.contains(own)) single[own] = schema[own];
    const JsonDocument type = single.value("type", JsonDocument());
    if (type == "string" || type == "number" || type == "integer") single["type"] = {type, "null"};
    schema = std::move(single);
    return nullptr;
  }

  // "anyOf" or "oneOf" of schemas (not "oneOf" of the choices of one field).
  static const char* AlternativesKeyword(const JsonDocument& schema) {
    for (const char* keyword : {"anyOf", "oneOf"}) {
      if (!schema.contains(keyword) || !schema[keyword].is_array() || schema[keyword].empty()) continue;
      const JsonDocument& options = schema[keyword];
      const bool choices = std::string_view(keyword) == "oneOf" &&
                           std::all_of(options.begin(), options.end(), [](const JsonDocument& option) {
                             return option.is_object() && option.contains("const");
                           });
      if (!choices && !schema.contains(keyword == std::string_view("anyOf") ? "oneOf" : "anyOf")) return keyword;
    }
    return nullptr;
  }

  // Alternatives that say nothing of a value's shape, only check it.
  static bool OnlyChecks(const JsonDocument& options) {
    static constexpr std::array<std::string_view, 10> Shapes{"type", "properties", "items", "const", "enum",
                                                             "$ref", "anyOf",      "oneOf", "allOf", "prefixItems"};
    return std::all_of(options.begin(), options.end(), [](const JsonDocument& option) {
      return option.is_object() && std::none_of(option.items().begin(), option.items().end(), [](const auto& item) {
               return std::find(Shapes.begin(), Shapes.end(), item.key()) != Shapes.end();
             });
    });
  }

  static bool IsNullSchema(const JsonDocument& option) {
    return option.is_object() && ((option.contains("type") && option["type"] == "null") ||
                                  (option.contains("const") && option["const"].is_null()));
  }

  // An alternative with what the schema around it says of every one (its
  // checks; not its title, help or default, which are the switch's).
  static JsonDocument WithOuter(const JsonDocument& outer, const char* keyword, const JsonDocument& option) {
    JsonDocument merged = outer;
    for (const char* own : {"title", "description", "default", "examples"}) merged.erase(own);
    merged.erase(keyword);
    if (!option.is_object()) return merged;
    for (const auto& [name, value] : option.items()) {
      // The object's own properties and required names stay beside the
      // alternative's.
      if (name == "properties" && value.is_object() && merged.contains(name) && merged[name].is_object()) {
        for (const auto& [property, schema] : value.items()) merged[name][property] = schema;
      } else if (name == "required" && value.is_array() && merged.contains(name) && merged[name].is_array()) {
        for (const JsonDocument& required : value)
          if (std::find(merged[name].begin(), merged[name].end(), required) == merged[name].end())
            merged[name].push_back(required);
      } else {
        merged[name] = value;
      }
    }
    return merged;
  }

  // What a switch offers an alternative as.
  static std::string AlternativeLabel(const JsonDocument& option, size_t index) {
    if (option.contains("title") && option["title"].is_string()) return option["title"];
    if (option.contains("const")) return FormText(option["const"]);
    const std::string type = option.contains("type") && option["type"].is_string() ? option["type"] : "";
    if (type == "string") return _("Text");
    if (type == "integer") return _("Whole number");
    if (type == "number") return _("Number");
    if (type == "boolean") return _("True or false");
    if (type == "array") return _("List");
    if (type == "object" || option.contains("properties")) return _("Group of values");
    if (type == "null") return _("Nothing");
    return Printf(_("Choice %d"), static_cast<int>(index + 1));
  }

  // Whether a value is of the kind an alternative describes, for the one a
  // default starts on.
  static bool OfType(const JsonDocument& option, const JsonDocument& value) {
    if (option.contains("const")) return option["const"] == value;
    if (option.contains("enum") && option["enum"].is_array())
      return std::find(option["enum"].begin(), option["enum"].end(), value) != option["enum"].end();
    if (!option.contains("type")) return option.contains("properties") ? value.is_object() : true;
    const auto is = [&](const JsonDocument& type) {
      return (type == "string" && value.is_string()) || (type == "integer" && value.is_number_integer()) ||
             (type == "number" && value.is_number()) || (type == "boolean" && value.is_boolean()) ||
             (type == "array" && value.is_array()) || (type == "object" && value.is_object()) ||
             (type == "null" && value.is_null());
    };
    const JsonDocument& type = option["type"];
    return type.is_array() ? std::any_of(type.begin(), type.end(), is) : is(type);
  }

  // A switch among the alternatives, each with its own field (or fields,
  // for an object), named as the property: only the chosen one is sent,
  // and the others keep what was typed in them while hidden.
  Field AlternativesField(const std::string& key, const JsonDocument& schema, const char* keyword,
                          const std::string& where, const JsonDocument& ui, const std::string& uiWhere, bool required,
                          const Field* parent) {
    Field field;
    field.name = (parent ? parent->name + "." + key : key) + std::string(SwitchSuffix);
    field.path = parent ? parent->path : std::vector<std::string>();
    field.path.push_back(key);
    NameOnce(field.name, where);
    field.type = FieldType::Alternatives;
    field.label = UiText(ui, "ui:title", uiWhere);
    if (!field.label) field.label = SchemaText(schema, "title", where);
    if (!field.label) field.label = key;
    field.hint = UiText(ui, "ui:description", uiWhere);
    if (!field.hint) field.hint = SchemaText(schema, "description", where);
    field.required = required;
    const JsonDocument& options = schema[keyword];
    const std::string optionsAt = Member(where, keyword);
    // Alternatives in alternatives in alternatives (a tree of them, a $ref
    // to the alternatives they are in) are JSON text at the third level.
    const SwitchLevel level(alternativesDepth_, keyword, where);
    std::optional<size_t> chosen;
    // Each alternative's names are its own: they are the same names, and
    // only the chosen one's are sent.
    const std::set<std::string> namesBefore = names_;
    std::set<std::string> namesOfAll = names_;
    for (size_t i = 0; i < options.size(); ++i) {
      const std::string at = optionsAt + "/" + std::to_string(i);
      const JsonDocument option = schema_.Resolved(options[i], at);
      JsonDocument merged = WithOuter(schema, keyword, option);
      if (schema.contains("default") && !chosen && OfType(option, schema["default"])) {
        chosen = i;
        merged["default"] = schema["default"];
      }
      names_ = namesBefore;
      Field alternative = PropertyOrJson(key, merged, at, ui, uiWhere, required, parent);
      namesOfAll.insert(names_.begin(), names_.end());
      alternative.label = AlternativeLabel(option, i);
      field.choices.push_back({std::to_string(i + 1), *alternative.label});
      field.members.push_back(std::move(alternative));
    }
    names_ = std::move(namesOfAll);
    if (names_.size() > MostFields) SchemaDocument::NotBuilt(_("alternatives with too many fields"), where);
    field.values = {std::to_string(chosen.value_or(0) + 1)};
    return field;
  }

  void StringField(Field& field, const JsonDocument& schema, const std::string& where) {
    field.type = SchemaFlag(schema, "writeOnly", where) ? FieldType::Password : FieldType::Text;
    field.minLength = SchemaCount(schema, "minLength", where);
    field.maxLength = SchemaCount(schema, "maxLength", where);
    field.searchPattern = SchemaText(schema, "pattern", where);
    if (field.searchPattern && !g_utf8_validate(field.searchPattern->data(), -1, nullptr))
      SchemaDocument::Fail(_("pattern is not valid UTF-8"), where);
    if (const auto format = SchemaText(schema, "format", where)) {
      static constexpr std::array<std::pair<std::string_view, FieldType>, 5> Formats{
          {{"email", FieldType::Email},
           {"uri", FieldType::Url},
           {"date", FieldType::Date},
           {"time", FieldType::Time},
           {"date-time", FieldType::DateTime}}};
      const auto known =
          std::find_if(Formats.begin(), Formats.end(), [&](const auto& f) { return f.first == *format; });
      // The formats the page checks in a text field; another describes the
      // text only, unless asserted: the standard leaves it unchecked, and
      // so does the form.
      static constexpr std::array<std::string_view, 6> Checked{"ipv4", "ipv6", "hostname", "uuid", "duration", "regex"};
      if (std::find(Checked.begin(), Checked.end(), *format) != Checked.end()) field.format = *format;
      if (known == Formats.end()) return;
      field.type = known->second;
      // RFC 3339 has four-digit years; the browser's controls go further.
      if (field.type == FieldType::Date) field.max = "9999-12-31";
      if (field.type == FieldType::DateTime) field.max = "9999-12-31T23:59:59";
      // A time in JSON Schema carries its offset from UTC; the control shows
      // the local time, and the offset is added when the form is sent.
      if (field.type == FieldType::Time || field.type == FieldType::DateTime) {
        field.withZone = true;
        field.step = "any";  // seconds are fine
      }
    }
  }

  // Draft 4 marks a bound exclusive with a flag beside it
  // ("exclusiveMinimum": true); later drafts give the bound as a number.
  static bool IsFlag(const JsonDocument& schema, const char* key) {
    return schema.contains(key) && schema[key].is_boolean();
  }

  void NumberField(Field& field, const JsonDocument& schema, const std::string& where, bool integer) {
    field.type = integer ? FieldType::Integer : FieldType::Number;
    // The schema's checks are the page's own: HTML's step would count from
    // the minimum, and a schema's integer takes 1.0.
    field.step = "any";
    field.whole = integer;
    field.min = SchemaNumber(schema, "minimum", where);
    field.max = SchemaNumber(schema, "maximum", where);
    if (!IsFlag(schema, "exclusiveMinimum"))
      field.exclusiveMin = SchemaNumber(schema, "exclusiveMinimum", where);
    else if (schema["exclusiveMinimum"].get<bool>())
      field.exclusiveMin = std::exchange(field.min, std::nullopt);
    if (!IsFlag(schema, "exclusiveMaximum"))
      field.exclusiveMax = SchemaNumber(schema, "exclusiveMaximum", where);
    else if (schema["exclusiveMaximum"].get<bool>())
      field.exclusiveMax = std::exchange(field.max, std::nullopt);
    field.multipleOf = SchemaNumber(schema, "multipleOf", where);
    if (field.multipleOf && schema["multipleOf"].get<double>() <= 0)
      SchemaDocument::Fail(_("multipleOf must be greater than 0"), Member(where, "multipleOf"));
  }

  // The choices' labels from "ui:enumNames" (in the choices' order) where
  // it gives them; a choice it leaves out keeps its own.
  static std::vector<FieldChoice> Labelled(std::vector<FieldChoice> choices, const JsonDocument& ui,
                                           const std::string& uiWhere) {
    if (!ui.is_object() || !ui.contains("ui:enumNames")) return choices;
    const JsonDocument& names = ui["ui:enumNames"];
    if (!names.is_array()) UiFail(_("ui:enumNames must be a list of labels"), Member(uiWhere, "ui:enumNames"));
    for (size_t i = 0; i < choices.size() && i < names.size(); ++i) choices[i].label = FormText(names[i]);
    return choices;
  }

  // A text area's "ui:rows" (from "ui:options": {"rows": 5}).
  static std::optional<int> UiCount(const JsonDocument& ui, const char* key, const std::string& uiWhere) {
    if (!ui.is_object() || !ui.contains(key)) return std::nullopt;
    const JsonDocument& value = ui[key];
    if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > 1000)
      UiFail(Printf(_("%s must be a whole number from 0 to 1000"), key), Member(uiWhere, key));
    return static_cast<int>(value.get<int64_t>());
  }

  static bool UiFlag(const JsonDocument& ui, const char* key, const std::string& uiWhere) {
    if (!ui.is_object() || !ui.contains(key)) return false;
    if (!ui[key].is_boolean()) UiFail(Printf(_("%s must be true or false"), key), Member(uiWhere, key));
    return ui[key].get<bool>();
  }

  void ChoiceField(Field& field, const Choices& choices, const JsonDocument& ui,
                   const std::optional<std::string>& widget, const std::string& type, const std::string& uiWhere) {
    field.type = widget && *widget == "radio" ? FieldType::Radio : FieldType::Select;
    field.kind = choices.kind;
    field.choices = Labelled(choices.list, ui, uiWhere);
    if (choices.only && field.values.empty()) field.values = {*choices.only};
    // An optional choice can be left unmade: an empty entry, which the
    // values leave out.
    if (field.type == FieldType::Select && !field.required) field.choices.insert(field.choices.begin(), {"", ""});
    if (widget && *widget != "radio" && *widget != "select" && *widget != "hidden")
      WidgetDoesNotFit(*widget, type, uiWhere);
  }

  Field ArrayField(Field field, const JsonDocument& schema, const std::string& where, const JsonDocument& ui,
                   const std::optional<std::string>& widget, const std::string& uiWhere) {
    const std::string itemsWhere = Member(where, "items");
    const JsonDocument items =
        schema.contains("items") ? schema_.Resolved(schema["items"], itemsWhere) : JsonDocument();
    // (Items that are alternatives are no choices of one value.)
    JsonDocument switching = items;
    const char* switches = items.is_object() && !widget ? SwitchKeyword(switching, itemsWhere) : nullptr;
    if ((items.is_object() || items.is_boolean()) && !switches) schema_.CheckBuildable(items, itemsWhere);
    const auto choices = items.is_object() && !switches ? ChoicesOf(items, itemsWhere) : std::nullopt;
    if (choices) {
      field.type = widget && *widget == "select" ? FieldType::Select : FieldType::Checks;
      field.multiple = field.type == FieldType::Select;
      field.choices = Labelled(choices->list, ui, uiWhere);
      field.kind = choices->kind;
      if (widget && *widget != "select" && *widget != "checkboxes") WidgetDoesNotFit(*widget, "array", uiWhere);
    } else if (widget && (*widget == "files" || *widget == "folders") && items.is_object() &&
               TypeOf(items, itemsWhere) == "string") {
      field.type = *widget == "files" ? FieldType::Files : FieldType::Folders;
      field.kind = ValueKind::Text;
    } else if (switches) {
      SwitchList(field, switching, switches, itemsWhere);
      field.unique = SchemaFlag(schema, "uniqueItems", where);
    } else if (items.is_object() && !widget && TypeOf(items, itemsWhere) == "object") {
      RecordList(field, items, itemsWhere);
      field.unique = SchemaFlag(schema, "uniqueItems", where);
    } else if (items.is_object() && !widget) {
      field.type = FieldType::List;
      field.item = {ItemField(field, items, itemsWhere)};
      field.kind = field.item.front().kind;
      field.unique = SchemaFlag(schema, "uniqueItems", where);
    } else {
      SchemaDocument::NotBuilt(_("a list of values that are not texts, numbers or choices"), where);
    }
    if (schema.contains("default")) {
      if (!schema["default"].is_array()) SchemaDocument::NotBuilt(_("a list whose default is no list"), where);
      for (const JsonDocument& value : schema["default"]) field.values.push_back(FormText(value));
      // A list of objects starts from its default as one JSON text.
      if (field.type == FieldType::Records) field.values = {schema["default"].dump()};
    }
    // A required list may be empty: how many must be chosen is minItems'.
    field.listRequired = field.required;
    field.required = false;
    field.minItems = SchemaCount(schema, "minItems", where);
    field.maxItems = SchemaCount(schema, "maxItems", where);
    SchemaFlag(schema, "uniqueItems", where);  // choices are each made once
    return field;
  }

  // An object whose members' names are the user's: no properties of its
  // own, its values described by additionalProperties or by one pattern of
  // patternProperties (which the names must match).
  static bool RowsObject(const JsonDocument& schema) {
    // (An object that may be null is rows too.)
    if (!schema.is_object() || (schema.contains("type") && schema["type"] != "object" &&
                                UnionType(schema["type"]) != std::optional<std::string>("object")))
      return false;
    if (schema.contains("properties") && !(schema["properties"].is_object() && schema["properties"].empty()))
      return false;
    if (schema.contains("patternProperties"))
      return schema["patternProperties"].is_object() && schema["patternProperties"].size() == 1 &&
             (!schema.contains("additionalProperties") || schema["additionalProperties"] == false);
    return schema.contains("additionalProperties") && schema["additionalProperties"].is_object();
  }

  // What the rows control checks itself, left out of the check for what
  // the form cannot build.
  static JsonDocument WithoutRowKeywords(JsonDocument schema) {
    for (const char* key : {"patternProperties", "propertyNames", "minProperties", "maxProperties"}) schema.erase(key);
    return schema;
  }

  // Name–value rows: a name field with the names' checks (the pattern,
  // propertyNames' pattern and lengths) and a value field of the values'
  // kind (a text or a number), an entry a member; minProperties and
  // maxProperties count the rows. The page sends the object as JSON.
  Field RowsField(Field field, const JsonDocument& schema, const std::string& where) {
    Field name;
    name.name = field.name;
    std::string valuesWhere = Member(where, "additionalProperties");
    JsonDocument values;
    if (schema.contains("patternProperties")) {
      const auto entry = schema["patternProperties"].items().begin();
      name.searchPattern = entry.key();
      valuesWhere = Member(Member(where, "patternProperties"), entry.key());
      values = schema_.Resolved(entry.value(), valuesWhere);
    } else {
      values = schema_.Resolved(schema["additionalProperties"], valuesWhere);
    }
    if (schema.contains("propertyNames")) {
      const std::string namesWhere = Member(where, "propertyNames");
      const JsonDocument names = schema_.Resolved(schema["propertyNames"], namesWhere);
      for (const auto& [key, unused] : names.items())
        if (ChecksValues(key) && key != "pattern" && key != "minLength" && key != "maxLength" && key != "type")
          SchemaDocument::NotBuilt(Printf(_("propertyNames with %s"), key.c_str()), namesWhere);
      if (names.contains("pattern") && name.searchPattern)
        SchemaDocument::NotBuilt(_("names with two patterns"), namesWhere);
      if (names.contains("pattern")) name.searchPattern = SchemaText(names, "pattern", namesWhere);
      name.minLength = SchemaCount(names, "minLength", namesWhere);
      name.maxLength = SchemaCount(names, "maxLength", namesWhere);
    }
    schema_.CheckBuildable(values, valuesWhere);
    // Rows of objects: each value a group of fields, as an entry of a list
    // of objects is.
    Field value;
    if (values.is_object() && TypeOf(values, valuesWhere) == "object" && values.contains("properties") &&
        values["properties"].is_object() && !values["properties"].empty()) {
      value.name = field.name;
      value.type = FieldType::Group;
      value.members = RecordMembers(values, valuesWhere, {}, true, 0);
    } else {
      value = ItemField(field, values, valuesWhere, true);
    }
    field.type = FieldType::Rows;
    field.kind = ValueKind::Json;
    field.item = {std::move(name), std::move(value)};
    field.minItems = SchemaCount(schema, "minProperties", where);
    field.maxItems = SchemaCount(schema, "maxProperties", where);
    if (schema.contains("default")) {
      if (!schema["default"].is_object()) SchemaDocument::NotBuilt(_("rows whose default is no object"), where);
      field.values = {schema["default"].dump()};
    }
    // A required object is there, {} when it has no rows.
    field.listRequired = field.required;
    field.required = false;
    return field;
  }

  // One value of a list the user edits: a text (an e-mail address, an
  // address on the web) or a number, with the items' own checks.
  // A list of objects the user edits: an entry an object, with a field for
  // each of the items' properties (a text, a number, true or false, a
  // choice) and the items' checks; the page sends the list as JSON text.
  void RecordList(Field& field, const JsonDocument& items, const std::string& where) {
    if (!items.contains("properties") || !items["properties"].is_object() || items["properties"].empty())
      SchemaDocument::NotBuilt(_("a list of objects with no properties"), where);
    field.item = RecordMembers(items, where, {}, true, 0);
    field.type = FieldType::Records;
    field.kind = ValueKind::Json;
  }

  // A list whose items are alternatives: each entry a switch among them,
  // the chosen one's value the entry (a text, a number, an object of
  // fields, a list). It is sent as a list of objects is.
  void SwitchList(Field& field, const JsonDocument& items, const char* keyword, const std::string& where) {
    field.item = {EntryAsSwitch(field.label, items, keyword, where, 0)};
    field.type = FieldType::Records;
    field.kind = ValueKind::Json;
  }

  // The switch that is an entry itself, of a list labelled `label`.
  Field EntryAsSwitch(const std::optional<std::string>& label, const JsonDocument& items, const char* keyword,
                      const std::string& where, int depth) {
    Field entry;
    entry.label = label;
    EntrySwitch(entry, items, keyword, where, {}, depth, false);
    return entry;
  }

  // The fields of an entry's object (or of an object inside it, at `path`),
  // each with its place in the entry as its path: a nested object is a
  // group of its own. A member is required only where each object it is in
  // must be there: the whole schema's check says what an optional one
  // that the user filled in lacks.
  std::vector<Field> RecordMembers(const JsonDocument& object, const std::string& where,
                                   const std::vector<std::string>& path, bool mustBeThere, int depth) {
    // An entry has no blocks that show as its values change: where what it
    // holds depends on them, the list is JSON text.
    for (const std::string_view keyword : {std::string_view("dependentSchemas"), std::string_view("dependencies"),
                                           std::string_view("if"), SchemaDocument::ConditionsKey})
      if (object.contains(std::string(keyword)))
        SchemaDocument::NotBuilt(Printf(_("\"%s\" in an entry"), std::string(keyword).c_str()), where);
    std::set<std::string> required;
    if (object.contains("required") && object["required"].is_array())
      for (const JsonDocument& name : object["required"]) {
        if (!name.is_string() || !object["properties"].contains(name.get<std::string>()))
          SchemaDocument::NotBuilt(_("a list of objects that require what they do not describe"), where);
        required.insert(name.get<std::string>());
      }
    std::vector<Field> members;
    for (const auto& [name, given] : object["properties"].items()) {
      const std::string at = Member(Member(where, "properties"), name);
      members.push_back(EntryMemberOrJson(name, given, at, path, mustBeThere && required.contains(name), depth));
    }
    return members;
  }

  // An entry's member, or, where the form has no control for what its
  // schema describes, a member for its value as JSON text: the entry's
  // other members keep their fields. (An entry with more fields than a
  // form holds is JSON text whole.)
  Field EntryMemberOrJson(const std::string& name, const JsonDocument& given, const std::string& at,
                          const std::vector<std::string>& path, bool required, int depth) {
    const size_t warningsBefore = warnings_.size(), open = openRefs_.size(), unbuiltBefore = unbuilt_.size(),
                 entryMembersBefore = entryMembers_;
    std::optional<JsonDocument> resolved;
    try {
      resolved = schema_.Resolved(given, at);
      return EntryMember(name, *resolved, at, path, required, depth);
    } catch (const UnbuiltStructure& unbuilt) {
      if (entryMembers_ > MostFields) throw;
      openRefs_.resize(open);
      warnings_.resize(warningsBefore);
      unbuilt_.resize(unbuiltBefore);
      entryMembers_ = entryMembersBefore + 1;
      Note(unbuilt);
      Field member;
      member.name = name;
      member.path = path;
      member.path.push_back(name);
      member.required = required;
      member.type = FieldType::Json;
      member.kind = ValueKind::Json;
      // (Its label is the referred schema's, where that could be read.)
      const JsonDocument& own = resolved && resolved->is_object() ? *resolved
                                : given.is_object()               ? given
                                                                  : JsonDocument::object();
      member.label = own.contains("title") && own["title"].is_string() ? own["title"].get<std::string>() : name;
      if (own.contains("description") && own["description"].is_string()) member.hint = own["description"];
      if (own.contains("default")) member.values = {own["default"].dump(own["default"].is_structured() ? 2 : -1)};
      return member;
    }
  }

  // One property of an entry's object (or of an object inside it, at
  // `path`) as its field.
  // (`named`: false for the entry itself, as a list's alternatives are.)
  Field EntryMember(const std::string& name, JsonDocument schema, const std::string& at,
                    const std::vector<std::string>& path, bool required, int depth, bool named = true) {
    // (An entry's alternatives, each of objects of objects, could multiply
    // its fields without end: they count as the form's own do.)
    if (++entryMembers_ > MostFields)
      SchemaDocument::NotBuilt(Printf(_("more fields than a form holds (%d)"), static_cast<int>(MostFields)), at);
    Field member;
    member.name = name;
    member.path = path;
    if (named) member.path.push_back(name);
    member.label = SchemaText(schema, "title", at).value_or(name);
    member.hint = SchemaText(schema, "description", at);
    member.required = required;
    if (const char* keyword = SwitchKeyword(schema, at)) {
      EntrySwitch(member, schema, keyword, at, path, depth, named);
      return member;
    }
    // Name–value rows of texts or numbers there are rows of their own.
    if (RowsObject(schema)) {
      schema_.CheckBuildable(WithoutRowKeywords(schema), at);
      Field rows = RowsField(member, schema, at);
      if (rows.item.at(1).type == FieldType::Group)
        SchemaDocument::NotBuilt(_("a list of objects that hold lists or objects"), at);
      rows.required = rows.listRequired;
      return rows;
    }
    schema_.CheckBuildable(schema, at);
    const std::string type = TypeOf(schema, at);
    if (schema.contains("default") && !schema["default"].is_null()) member.values = {FormText(schema["default"])};
    if (auto choices = ChoicesOf(schema, at)) {
      member.type = FieldType::Select;
      member.kind = choices->kind;
      member.choices = choices->list;
      if (!member.required) member.choices.insert(member.choices.begin(), {"", ""});
    } else if (type == "string") {
      StringField(member, schema, at);
      TypedAsText(member);
      if (member.type == FieldType::Password) member.type = FieldType::Text;
      member.kind = ValueKind::Text;
    } else if (type == "number" || type == "integer") {
      NumberField(member, schema, at, type == "integer");
      member.kind = ValueKind::Number;
    } else if (type == "boolean") {
      member.type = FieldType::Checkbox;
      member.kind = ValueKind::Truth;
      // Unticked, it is false where the property has a default.
      member.startedAbsent = !schema.contains("default");
      member.values = member.values == std::vector<std::string>{"true"} ? std::vector<std::string>{"on"}
                                                                        : std::vector<std::string>();
    } else if (type == "object" && schema.contains("properties") && schema["properties"].is_object() &&
               !schema["properties"].empty() && depth < MostEntryNesting) {
      member.type = FieldType::Group;
      member.values.clear();
      member.members = RecordMembers(schema, at, member.path, member.required, depth + 1);
      member.required = false;
    } else if (type == "array") {
      EntryList(member, schema, at, depth);
    } else {
      SchemaDocument::NotBuilt(_("a list of objects that hold lists or objects"), at);
    }
    return member;
  }

  // A switch among alternatives inside an entry: each alternative is the
  // member's field as that alternative describes it; the chosen one's
  // value is the member. (Switches nest two deep, as the form's own do.)
  void EntrySwitch(Field& member, const JsonDocument& schema, const char* keyword, const std::string& where,
                   const std::vector<std::string>& path, int depth, bool named = true) {
    const SwitchLevel level(entrySwitches_, keyword, where);
    member.type = FieldType::Alternatives;
    const JsonDocument& options = schema[keyword];
    std::optional<size_t> chosen;
    for (size_t i = 0; i < options.size(); ++i) {
      const std::string at = Member(where, keyword) + "/" + std::to_string(i);
      const JsonDocument option = schema_.Resolved(options[i], at);
      JsonDocument merged = WithOuter(schema, keyword, option);
      if (schema.contains("default") && !chosen && OfType(option, schema["default"])) {
        chosen = i;
        merged["default"] = schema["default"];
      }
      Field alternative = EntryMember(member.name, std::move(merged), at, path, member.required, depth, named);
      alternative.label = member.label;
      alternative.hint.reset();
      member.choices.push_back({std::to_string(i + 1), AlternativeLabel(option, i)});
      member.members.push_back(std::move(alternative));
    }
    member.values = {std::to_string(chosen.value_or(0) + 1)};
  }

  // A list of texts, numbers or choices inside an entry: its values are
  // added, removed and moved as a list's are. How many there are, and whether one
  // comes twice, the whole schema's check says.
  // A list of objects there is one of entries of its own, its objects
  // counting as objects inside the entry do (three deep in all).
  void EntryList(Field& member, const JsonDocument& schema, const std::string& where, int depth) {
    const std::string itemsWhere = Member(where, "items");
    const JsonDocument items =
        schema.contains("items") ? schema_.Resolved(schema["items"], itemsWhere) : JsonDocument();
    // Items that are alternatives: a list of switches there, as the form's
    // own lists have them.
    JsonDocument switching = items;
    if (const char* keyword = items.is_object() ? SwitchKeyword(switching, itemsWhere) : nullptr) {
      EntryRecords(member, {EntryAsSwitch(member.label, switching, keyword, itemsWhere, depth + 1)}, schema, where);
      return;
    }
    if (items.is_object() && items.contains("properties") && items["properties"].is_object() &&
        !items["properties"].empty() && TypeOf(items, itemsWhere) == "object" && depth < MostEntryNesting) {
      schema_.CheckBuildable(items, itemsWhere);
      EntryRecords(member, RecordMembers(items, itemsWhere, {}, true, depth + 1), schema, where);
      return;
    }
    if (!items.is_object()) SchemaDocument::NotBuilt(_("a list of objects that hold lists or objects"), where);
    schema_.CheckBuildable(items, itemsWhere);
    member.type = FieldType::List;
    if (auto choices = ChoicesOf(items, itemsWhere)) {
      // Choices there: each value of the list chosen from them.
      Field item;
      item.name = member.name;
      item.label = member.label;
      item.type = FieldType::Select;
      item.kind = choices->kind;
      item.choices = std::move(choices->list);
      member.item = {std::move(item)};
    } else {
      member.item = {ItemField(member, items, itemsWhere)};
    }
    member.kind = member.item.front().kind;
    member.values.clear();
    if (schema.contains("default")) {
      if (!schema["default"].is_array()) SchemaDocument::NotBuilt(_("a list whose default is no list"), where);
      for (const JsonDocument& value : schema["default"]) member.values.push_back(FormText(value));
    }
    member.unique = SchemaFlag(schema, "uniqueItems", where);
    member.minItems = SchemaCount(schema, "minItems", where);
    member.maxItems = SchemaCount(schema, "maxItems", where);
  }

  // A list of entries inside an entry, of `item`; it starts from its
  // default as one JSON text.
  static void EntryRecords(Field& member, std::vector<Field> item, const JsonDocument& schema,
                           const std::string& where) {
    member.type = FieldType::Records;
    member.kind = ValueKind::Json;
    member.item = std::move(item);
    member.values.clear();
    if (!schema.contains("default")) return;
    if (!schema["default"].is_array()) SchemaDocument::NotBuilt(_("a list whose default is no list"), where);
    member.values = {schema["default"].dump()};
  }

  // `rows`: the values of name–value rows, not a list's items.
  Field ItemField(const Field& list, const JsonDocument& items, const std::string& where, bool rows = false) {
    Field item;
    item.name = list.name;
    item.label = list.label;
    // (A list's choices are check boxes before it comes here.)
    if (ChoicesOf(items, where)) SchemaDocument::NotBuilt(_("rows whose values are choices"), where);
    const std::string type = TypeOf(items, where);
    if (type == "string") {
      StringField(item, items, where);
      if (item.type == FieldType::Password) item.type = FieldType::Text;
      if (item.type != FieldType::Text && item.type != FieldType::Email && item.type != FieldType::Url)
        SchemaDocument::NotBuilt(rows ? _("rows of dates or times") : _("a list of dates or times"), where);
      item.kind = ValueKind::Text;
    } else if (type == "number" || type == "integer") {
      NumberField(item, items, where, type == "integer");
      item.kind = ValueKind::Number;
    } else {
      SchemaDocument::NotBuilt(rows ? _("rows whose values are not texts or numbers")
                                    : _("a list of values that are not texts, numbers or choices"),
                               where);
    }
    return item;
  }

  // A date or a time in a text field: typed as the document has it
  // (2024-05-01, 10:30:00+02:00), and checked so.
  static void TypedAsText(Field& field) {
    static constexpr std::array<std::pair<FieldType, const char*>, 3> Formats{
        {{FieldType::Date, "date"}, {FieldType::Time, "time"}, {FieldType::DateTime, "date-time"}}};
    for (const auto& [type, format] : Formats) {
      if (field.type != type) continue;
      field.type = FieldType::Text;
      field.format = format;
      field.max.reset();
      field.step.reset();
      field.withZone = false;
    }
  }

  void ApplyWidget(Field& field, const std::string& widget, const std::string& type, const std::string& uiWhere) {
    const bool text = type == "string" && (field.type == FieldType::Text || field.type == FieldType::Password);
    if (widget == "hidden") {
      // The browser sends its encoding's name for such a field.
      if (g_ascii_strcasecmp(field.name.c_str(), "_charset_") == 0)
        UiFail(_("a hidden field named _charset_ sends the form's encoding, not its value"), uiWhere);
      // A check box's "on" is sent as the JSON value it stands for.
      if (field.type == FieldType::Checkbox)
        field.values = {field.values == std::vector<std::string>{"on"} ? "true" : "false"};
      field.type = FieldType::Hidden;
      field.withZone = false;
    } else if (widget == "textarea" && text) {
      field.type = FieldType::Textarea;
    } else if (widget == "text" &&
               (field.type == FieldType::Date || field.type == FieldType::Time || field.type == FieldType::DateTime)) {
      TypedAsText(field);
    } else if ((widget == "text" && text) ||
               (widget == "updown" && (field.type == FieldType::Number || field.type == FieldType::Integer)) ||
               (widget == "checkbox" && field.type == FieldType::Checkbox) ||
               (widget == "alt-date" && field.type == FieldType::Date) ||
               (widget == "alt-datetime" && field.type == FieldType::DateTime)) {
      // react-jsonschema-form's names for the control the field has anyway.
    } else if (widget == "password" && text) {
      field.type = FieldType::Password;
    } else if (const auto typed = WidgetType(widget); typed && (text || field.type == *typed)) {
      // A text the control of another type writes: a date as "2027-01-04",
      // a time as "09:30". (A format keeps its own checks and offset.)
      field.type = *typed;
      if (field.type == FieldType::Date && !field.max) field.max = "9999-12-31";
      if (field.type == FieldType::DateTime && !field.max) field.max = "9999-12-31T23:59:59";
    } else if ((widget == "file" || widget == "folder" || widget == "save" || widget == "newfolder") && text) {
      // The program's own path fields, by their types' names.
      field.type = *FieldTypeNamed(widget);
    } else if (widget == "range" && (field.type == FieldType::Number || field.type == FieldType::Integer)) {
      field.type = FieldType::Range;
      field.step = field.multipleOf ? field.multipleOf : field.whole ? std::optional<std::string>("1") : "any";
    } else if (!((widget == "select" || widget == "radio") &&
                 (field.type == FieldType::Select || field.type == FieldType::Radio))) {
      WidgetDoesNotFit(widget, type, uiWhere);
    }
  }

  // react-jsonschema-form's widgets that make a text field a control of
  // another type.
  static std::optional<FieldType> WidgetType(const std::string& widget) {
    // (Not "color": its control always holds a colour, which an optional
    // text nobody chose would gain.)
    static constexpr std::array<std::pair<std::string_view, FieldType>, 6> Widgets{{{"email", FieldType::Email},
                                                                                    {"uri", FieldType::Url},
                                                                                    {"url", FieldType::Url},
                                                                                    {"date", FieldType::Date},
                                                                                    {"time", FieldType::Time},
                                                                                    {"datetime", FieldType::DateTime}}};
    for (const auto& [name, type] : Widgets)
      if (name == widget) return type;
    return std::nullopt;
  }

  // A widget the field's kind has no use for: the field keeps its own
  // control, and one line says so.
  void WidgetDoesNotFit(const std::string& widget, const std::string& type, const std::string& uiWhere) {
    warnings_.push_back(UiWarning(
        Printf(_("ui:widget \"%s\" does not fit a property of type %s (ignored)"), widget.c_str(), type.c_str()),
        Member(uiWhere, "ui:widget")));
  }

  // The form sends each field by its name: two fields of one name, an
  // empty one (never sent) or the Cancel button's would be lost.
  // (`counted`: a field for JSON text, which a form too large to build
  // whole has in the place of what does not fit, is not, up to a point.)
  void NameOnce(const std::string& name, const std::string& where, bool counted = true) {
    // (A form sends a line break in a name as CR LF, and no U+0000 arrives
    // whole: such a name would not come back as the schema spells it.) The
    // object that holds such a name is asked for as JSON text instead.
    if (name.empty() || name.find("..") != std::string::npos || name.back() == '.' ||
        name.find_first_of(std::string("\r\n\0", 3)) != std::string::npos ||
        g_ascii_strcasecmp(name.c_str(), "_ACTION_") == 0)
      SchemaDocument::NotBuilt(Printf(_("the property name \"%s\", which a form cannot send,"), name.c_str()), where);
    if (!names_.insert(name).second)
      SchemaDocument::NotBuilt(Printf(_("two fields sent as \"%s\""), name.c_str()), where);
    namesInOrder_.push_back(name);
    if (folding_ && foldedNames_.insert(name).second && foldedNames_.size() > MostFoldedFields) throw FoldTooLarge{};
    // References can multiply a small document into more fields than any
    // form has (each level's properties referring to the next twice): what
    // does not fit is JSON text, the folded levels of objects that hold
    // themselves first; past a few hundred such parts, the document as a
    // whole is.
    // (Once full, always: what is taken back to make room does not make
    // room for more, or a schema could be built over and over.)
    if (names_.size() > MostFields && !folding_) full_ = true;
    if (!counted) {
      if (full_ && ++partsPastTheLimit_ > MostPartsPastTheLimit) throw FormTooLarge{};
    } else if (names_.size() > MostFields || full_) {
      if (folding_) throw FoldTooLarge{};
      SchemaDocument::NotBuilt(Printf(_("more fields than a form holds (%d)"), static_cast<int>(MostFields)), where);
    }
  }

  const SchemaDocument& schema_;
  std::set<std::string> names_;
  int alternativesDepth_ = 0;              // the switches being built, one in another
  int entrySwitches_ = 0;                  // an entry's switches being built, one in another
  size_t entryMembers_ = 0;                // the fields of the entries built, each shown in every entry
  bool folding_ = false;                   // building a level that repeats one it is in
  bool full_ = false;                      // the form has had as many fields as it holds
  size_t partsPastTheLimit_ = 0;           // parts typed as JSON since
  std::set<std::string> foldedNames_;      // the names of the fields such levels hold
  std::set<std::string> unfoldable_;       // the $refs whose folded level was too large
  std::vector<std::string> namesInOrder_;  // as registered, to forget a field's
  std::vector<std::string> warnings_;
  std::vector<std::string> unbuilt_;  // what was asked for as JSON text, and where
  // The $refs of the objects being built, outermost first: the document
  // itself is one.
  std::vector<std::string> openRefs_{"#"};
};

}  // namespace

SchemaForm ReadSchemaForm(const std::string& schemaText, const std::optional<std::string>& uiSchemaText,
                          const std::optional<std::string>& schemaFile) {
  JsonDocument read = ReadJsonDocument(schemaText, "--schema");
  JsonDocument whole = read;
  if (schemaFile) {
    const SchemaFolder folder(*schemaFile, read);
    whole = WithDocumentsBeside(std::move(whole), folder.FileUri(), folder.Loader());
  }
  const SchemaDocument schema(std::move(whole));
  std::vector<std::string> warnings;
  const JsonDocument ui =
      WithOptions(uiSchemaText ? ReadJsonDocument(*uiSchemaText, "--ui-schema") : JsonDocument(), "#", warnings);
  FormBuilder builder(schema);
  // The fields of the document's properties; or, where the document as a
  // whole is no object of properties the form can build, one field for
  // all of it as JSON text.
  JsonDocument root = schema.Root();
  std::vector<Field> fields;
  try {
    root = schema.Resolved(schema.Root(), "#");
    if (auto rows = builder.DocumentRows(root)) {
      fields = {std::move(*rows)};
    } else {
      schema.CheckBuildable(root, "#");
      if (TypeOf(root, "#") != "object") SchemaDocument::NotBuilt(_("a document that is no object"), "#");
      fields = builder.Properties(root, "#", ui, "#", nullptr);
      if (fields.empty()) SchemaDocument::NotBuilt(_("an object with no properties"), "#");
    }
  } catch (const UnbuiltStructure& unbuilt) {
    fields = {builder.DocumentField(root, ui, unbuilt)};
  } catch (const FormTooLarge&) {
    const std::string what = Printf(_("more fields than a form holds (%d)"), static_cast<int>(MostFields));
    fields = {builder.DocumentField(root, ui, UnbuiltStructure(Printf(_("--schema: %s at %s"), what.c_str(), "#")))};
  }
  if (!root.is_object()) root = JsonDocument::object();
  if (ui.is_object())
    for (const char* key : {"ui:widget", "ui:placeholder", "ui:autofocus"})
      if (ui.contains(key)) UiFail(Printf(_("%s does not apply to the form as a whole"), key), "#");

  SchemaForm form;
  form.title = UiText(ui, "ui:title", "#");
  if (!form.title) form.title = SchemaText(root, "title", "#");
  // What the schema says of the form as a whole comes first, as text.
  auto description = UiText(ui, "ui:description", "#");
  if (!description) description = SchemaText(root, "description", "#");
  const auto help = UiText(ui, "ui:help", "#");
  for (const auto& text : {description, help}) {
    if (!text) continue;
    Field intro;
    intro.type = FieldType::Label;
    intro.label = *text;
    form.fields.push_back(std::move(intro));
  }
  std::move(fields.begin(), fields.end(), std::back_inserter(form.fields));
  form.warnings = std::move(warnings);
  for (std::string& line : builder.TakeWarnings()) form.warnings.push_back(std::move(line));
  form.schema = std::move(read);
  return form;
}

}  // namespace formsnare
