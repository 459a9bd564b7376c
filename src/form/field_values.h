// What each field of a form from --field or --schema gives in the JSON
// result's "values": the schema's JSON type, else the field's type, read as
// the kind of its value; a nested object's members at their path.
#pragma once

#include <vector>

#include "form/field.h"
#include "form/value_kind.h"

namespace formsnare {

std::vector<ExpectedValue> ExpectedValues(const std::vector<Field>& fields);

}  // namespace formsnare
