// What each field of a form from --field gives in the JSON result's
// "values": the field's type read as the kind of its value.
#pragma once

#include <vector>

#include "form/field.h"
#include "output/typed_values.h"

namespace formsnare {

std::vector<ExpectedValue> ExpectedValues(const std::vector<Field>& fields);

}  // namespace formsnare
