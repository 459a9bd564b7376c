// The form's fields as a JSON Schema describes them (--schema), laid out as
// a ui-schema in react-jsonschema-form's words asks (--ui-schema): each
// property a field in order, a nested object a group, the schema's checks
// on each field. Every rule about what a schema or ui-schema keyword means
// for the form lives here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "form/field.h"
#include "form/schema_document.h"

namespace formsnare {

struct SchemaForm {
  std::optional<std::string> title;  // the schema's own
  std::vector<Field> fields;
  JsonDocument schema;  // the document as read, which the values are checked against
  // What the ui-schema holds that the form does not use (an entry naming
  // no property, another renderer's keyword): one line each, to report;
  // then one line for the parts asked for as JSON text.
  std::vector<std::string> warnings;
};

// The texts of the two documents, and the schema's file (none for one read
// from standard input), beside which the documents its references name
// are read. Raises FormError for a document that is not valid JSON, a
// reference within it that does not resolve or a value a keyword cannot
// take, naming where; a part the form has no control for is a field for
// JSON text, named in one of the warnings.
SchemaForm ReadSchemaForm(const std::string& schema, const std::optional<std::string>& uiSchema,
                          const std::optional<std::string>& schemaFile = std::nullopt);

}  // namespace formsnare
