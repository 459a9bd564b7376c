#pragma once

#include <string_view>

// Stores one pair in Fields without ever losing a value. A name that arrives
// again gets a count entry (name + "0") and all its values under name + "1",
// name + "2", ...; the first value also stays under the bare name.
// Raises EConvertError when the count entry does not hold an integer.
void AddField(std::string_view name, std::string_view value);
