// A document a schema form starts from (--values): each field starts from
// the member at its place in the document, or empty where the document
// has none (not from the schema's default: the document says what is
// there). What the form sends is put back into that document, so that a
// document sent unchanged comes back as it went in.
#pragma once

#include <optional>
#include <vector>

#include "form/field.h"
#include "form/schema_document.h"

namespace formsnare {

void StartFromDocument(std::vector<Field>& fields, const JsonDocument& document);

// Of the alternatives of a switch inside an entry, the one that shows the
// entry's member `value` as it is (of several, the one whose fields show
// most of its members), or none.
std::optional<size_t> EntryAlternative(const Field& member, const JsonDocument& value);

}  // namespace formsnare
