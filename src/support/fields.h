// Storing collected pairs in Fields, with numbering of repeated names.
#pragma once

#include <string_view>

// Stores one pair in Fields without ever losing a value. A name that arrives
// again gets a count entry (name + "0") and all its values under name + "1",
// name + "2", ...; the first value also stays under the bare name.
//
// A page may itself send a field named like one of those entries (a field
// "a0" or "a1" beside a repeated "a"). Then the repeated name is numbered
// under its name with "_" added (a_0, a_1, ...; more underscores while that
// too is taken), so that no entry of the page's is ever overwritten. A
// result without such a field is exactly as it would be without this rule.
void AddField(std::string_view name, std::string_view value);

// Tells the numbering of a name that is about to be stored, so that a
// repeated name that comes earlier in the same submission already knows
// that it must keep clear of it.
void ReserveFieldName(std::string_view name);

// Forgets every name seen: part of a fresh field store.
void ResetFieldNames();
