#include "output/values_check.h"

#include <glib.h>
#include <glib/gi18n.h>

#include <map>

#include "form/schema_folder.h"
#include "output/typed_values.h"
#include "system/diagnostics.h"
#include "system/text_format.h"
#include "validation/format_check.h"

namespace formsnare {

using Json = nlohmann::ordered_json;

namespace {

// How long OK waits for the validator's answer: it has had the schema since
// the window opened, and a document's check takes milliseconds.
constexpr int LongestCheck = 10000;

// A JSON pointer's parts, unescaped ("/a~1b/0": "a/b", "0").
std::vector<std::string> PointerParts(const std::string& pointer) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < pointer.size()) {
    const size_t end = std::min(pointer.find('/', start + 1), pointer.size());
    std::string part;
    for (size_t i = start + 1; i < end; ++i) {
      if (pointer[i] == '~' && i + 1 < end) {
        part += pointer[++i] == '1' ? '/' : '~';
      } else {
        part += pointer[i];
      }
    }
    parts.push_back(std::move(part));
    start = end;
  }
  return parts;
}

// A bound or a value as the schema writes it.
std::string Written(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

std::string Say(const SchemaViolation& violation) {
  const std::string& keyword = violation.keyword;
  const std::string value = Written(violation.expected);
  if (keyword == "required" || keyword == "dependentRequired") return _("Fill this in.");
  if (keyword == "minimum") return Printf(_("Use %s or more."), value.c_str());
  if (keyword == "maximum") return Printf(_("Use %s or less."), value.c_str());
  if (keyword == "exclusiveMinimum") return Printf(_("Use a value greater than %s."), value.c_str());
  if (keyword == "exclusiveMaximum") return Printf(_("Use a value less than %s."), value.c_str());
  if (keyword == "multipleOf") return Printf(_("Use a multiple of %s."), value.c_str());
  if (keyword == "minLength") return Printf(_("Use at least %s characters."), value.c_str());
  if (keyword == "maxLength") return Printf(_("Use at most %s characters."), value.c_str());
  if (keyword == "minItems" || keyword == "minProperties") return Printf(_("Use at least %s entries."), value.c_str());
  if (keyword == "maxItems" || keyword == "maxProperties") return Printf(_("Use at most %s entries."), value.c_str());
  if (keyword == "uniqueItems") return _("Use each value only once.");
  if (keyword == "pattern") return _("Use the requested format.");
  // (The same words as the page's own check of a format.)
  if (keyword == "format") return Printf(_("Write it in the form %s."), FormatExample(value).c_str());
  if (keyword == "const") return Printf(_("Use %s."), value.c_str());
  if (keyword == "enum") return _("Use one of the values the schema allows.");
  if (keyword == "type") return _("Use a value of the kind the schema asks for.");
  if (keyword == "additionalProperties" || keyword == "unevaluatedProperties" || keyword == "unevaluatedItems" ||
      keyword == "false")
    return _("This is not allowed here.");
  // TRANSLATORS: %s is a JSON Schema keyword ("anyOf", "not", "contains").
  return Printf(_("This does not fit the schema (%s)."), keyword.c_str());
}

}  // namespace

std::optional<std::string> ViolationsUpdate(const std::vector<SchemaViolation>& found,
                                            const std::vector<ExpectedValue>& expected) {
  if (found.empty()) return std::nullopt;
  std::map<std::string, std::string> atFields;
  Json above = Json::array();
  for (const SchemaViolation& violation : found) {
    const std::vector<std::string> parts = PointerParts(violation.at);
    // The field whose place holds the violation's most closely.
    const ExpectedValue* field = nullptr;
    size_t depth = 0;
    for (const ExpectedValue& value : expected) {
      // (A switch is where a value that fits none of its alternatives is said.)
      const bool switching = violation.keyword == "anyOf" || violation.keyword == "oneOf";
      if (value.kind == ValueKind::Nothing && !(switching && value.name.ends_with(SwitchSuffix))) continue;
      const std::vector<std::string> place = value.whole          ? std::vector<std::string>{}
                                             : value.path.empty() ? std::vector<std::string>{value.name}
                                                                  : value.path;
      if (place.size() > parts.size() || !std::equal(place.begin(), place.end(), parts.begin())) continue;
      if (!field || place.size() > depth) {
        field = &value;
        depth = place.size();
      }
    }
    // A field checks its own format (the page does, as the user types):
    // only what is typed as JSON text is left to this check.
    if (violation.keyword == "format" && !(field && field->typedAsJson)) continue;
    std::string said = Say(violation);
    if (field && depth < parts.size()) {
      std::string inside;
      for (size_t i = depth; i < parts.size(); ++i) inside += "/" + parts[i];
      said = Printf(_("%s: %s"), inside.c_str(), said.c_str());
    }
    if (!field) {
      above.push_back(violation.at.empty() ? said : Printf(_("%s: %s"), violation.at.c_str(), said.c_str()));
      continue;
    }
    std::string& text = atFields[field->name];
    if (text.find(said) == std::string::npos) text += text.empty() ? said : " " + said;
  }
  // (Nothing left to say: the values go.)
  if (atFields.empty() && above.empty()) return std::nullopt;
  Json update = Json::object();
  update["invalid"] = Json::object();
  for (auto& [name, text] : atFields) update["invalid"][name] = text;
  update["problems"] = above;
  return update.dump();
}

SchemaValuesCheck::SchemaValuesCheck(Json schema, const std::string& schemaFile, SchemaValidator::PatternSearch search)
    : validator_([&]() -> AnsweringProcess::Answer {
        // Relative references resolve beside the schema's file, and only
        // documents in its folder are read.
        std::string uri;
        SchemaResources::Loader beside;
        if (schemaFile != "-") {
          const SchemaFolder folder(schemaFile, schema);
          uri = folder.FileUri();
          beside = folder.Loader();
        }
        auto validator = std::make_shared<SchemaValidator>(std::move(schema), uri, std::move(search), beside);
        validator->AssertFormats();
        return [validator](const std::string& question) {
          Json found = Json::array();
          for (const SchemaViolation& violation : validator->Check(Json::parse(question)))
            found.push_back({violation.at, violation.keyword, violation.expected});
          return found.dump();
        };
      }) {}

std::optional<std::string> SchemaValuesCheck::Refusal(const Outcome& outcome,
                                                      const std::vector<ExpectedValue>& expected, const Json* started) {
  const Json values = TypedValues(outcome, expected, started);
  const std::optional<std::string> answer = validator_.Ask(values.dump(), LongestCheck);
  if (!answer) {
    if (!warned_)
      Warn(_("the values could not be checked against the whole schema: only each field's own checks held"));
    warned_ = true;
    return std::nullopt;
  }
  std::vector<SchemaViolation> found;
  for (const Json& violation : Json::parse(*answer))
    found.push_back({violation[0].get<std::string>(), violation[1].get<std::string>(), violation[2]});
  return ViolationsUpdate(found, expected);
}

}  // namespace formsnare
