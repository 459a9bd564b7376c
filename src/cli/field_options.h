// The form's fields as the command line gives them: --field=NAME[:TYPE],
// and after each the options that describe it (--label, --value, --option,
// ...). Every rule about what a field option means and when it is a mistake
// lives here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "form/field.h"

namespace formsnare {

// The fields read so far, and what each has been given.
class FieldOptions {
 public:
  // Whether the option (its name with "--") describes a field.
  static bool Describes(std::string_view name);

  // --field=TEXT: a new field, which the options after it describe.
  void Begin(const std::string& text, bool hasValue);
  // A field option; one before any --field is a mistake. Raises UsageError.
  void Read(const std::string& name, bool hasValue, const std::string& value);
  // The fields, each checked whole (its choices, its values). Raises UsageError.
  std::vector<Field> Finish();
  // A --fill=NAME=VALUE of a built form whose field could not hold the
  // value (a choice it does not offer, a date not written as one), as a
  // --value would be. Raises UsageError.
  static void CheckFill(const std::vector<Field>& fields, const std::string& name, const std::string& value);

 private:
  std::vector<Field> fields_;
  std::vector<std::string> seen_;  // the options the newest field has been given
};

}  // namespace formsnare
