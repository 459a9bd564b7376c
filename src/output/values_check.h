// The values a schema form is about to send, checked against the whole
// schema before the window lets them go: the checks no one field can make
// (alternatives, conditions, members that depend on others, what the parts
// shown as JSON text hold). The validator runs in a process of its own,
// started with the run so that it is ready when OK is pressed; what breaks
// the schema is told at the field it belongs to, in the user's language.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "capture/outcome.h"
#include "form/value_kind.h"
#include "system/answering_process.h"
#include "validation/schema_validator.h"

namespace formsnare {

// The page's update that shows `found` at the fields the values came from
// (a violation below a field, inside its JSON text, names where), and
// above them what belongs to no one field; nothing when `found` is empty.
std::optional<std::string> ViolationsUpdate(const std::vector<SchemaViolation>& found,
                                            const std::vector<ExpectedValue>& expected);

class SchemaValuesCheck {
 public:
  // `schemaFile`: where the schema was read ("-": standard input), which
  // documents its references name are read beside; `search` runs patterns,
  // called only in the validator's process.
  SchemaValuesCheck(nlohmann::ordered_json schema, const std::string& schemaFile,
                    SchemaValidator::PatternSearch search);

  // The update that keeps the window open with the problems shown, or
  // nothing when the values hold. Values that cannot be checked (the
  // validator is gone) go, with a word on standard error.
  std::optional<std::string> Refusal(const Outcome& outcome, const std::vector<ExpectedValue>& expected,
                                     const nlohmann::ordered_json* started);

 private:
  AnsweringProcess validator_;
  bool warned_ = false;
};

}  // namespace formsnare
