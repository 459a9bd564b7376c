// Checks a JSON value against a whole JSON Schema, as draft 2020-12 says
// (and the older drafts' spellings where a schema's "$schema" asks for
// them): every keyword that asserts, the in-place applicators with their
// annotations ("unevaluatedProperties" sees what "allOf" and "$ref"
// evaluated), "$dynamicRef" through the dynamic scope, numbers compared
// exactly. "format" only describes, as the standard has it by default,
// unless the formats a form can check are asserted (AssertFormats). A
// reference that leads nowhere the program can read is not followed: the
// part it names is not checked.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "validation/schema_resources.h"

namespace formsnare {

// One way the value breaks the schema: where (a JSON pointer into the
// value, "" for all of it), the keyword and that keyword's value. A missing
// member ("required", "dependentRequired") is named where it would be, and
// so is one that may not be there ("additionalProperties": false).
struct SchemaViolation {
  std::string at;
  std::string keyword;
  nlohmann::ordered_json expected;
  bool operator==(const SchemaViolation&) const = default;
};

class SchemaValidator {
 public:
  // Whether `pattern` (a regular expression as ECMA-262 writes it, with
  // Unicode) finds a match in `text`; nothing when it is no such expression.
  using PatternSearch = std::function<std::optional<bool>(const std::string& pattern, const std::string& text)>;

  // `uri`: where the schema was read from, which its relative references
  // resolve against (a file: URI beside which other documents lie).
  SchemaValidator(nlohmann::ordered_json schema, const std::string& uri, PatternSearch search,
                  SchemaResources::Loader loader = {});

  // From now on "format" checks the formats format_check.h knows.
  void AssertFormats() { assertFormats_ = true; }

  // Every violation, in the order of the schema's keywords; none: valid.
  std::vector<SchemaViolation> Check(const nlohmann::ordered_json& value);
  bool IsValid(const nlohmann::ordered_json& value);

 private:
  class Evaluation;

  SchemaResources resources_;
  const nlohmann::ordered_json& schema_;
  PatternSearch search_;
  bool assertFormats_ = false;
};

}  // namespace formsnare
