// A schema and the documents beside it that its references name, made one
// document for the form to read: each document a reference reaches is
// copied in under the root's member "$beside", and every reference to it
// (or to the schema's own file by its name) rewritten to point there. A
// reference to a document that cannot be read offline stays as it is.
#pragma once

#include <string>

#include "form/schema_document.h"
#include "form/schema_folder.h"

namespace formsnare {

// `fileUri` is where the schema was read from; its "$id" (if any) is the
// base its references resolve against.
JsonDocument WithDocumentsBeside(JsonDocument root, const std::string& fileUri, const DocumentLoader& read);

// A place in a document made so, as the user knows it: "#/$beside/KEY/a/b"
// is "URI#/a/b" of the document copied in.
std::string PlaceAsWritten(const std::string& where);

}  // namespace formsnare
