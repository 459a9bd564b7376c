// A JSON Schema's "pattern" (and "patternProperties") as the standard reads
// it: an ECMA-262 regular expression with Unicode, found anywhere in the
// text, run by the engine's own JavaScript so that it is the same language
// the page's checks use. One JavaScript context serves every search, and
// each expression is compiled once.
#pragma once

#include <optional>
#include <string>

#include <jsc/jsc.h>

#include "ui/glue/gobject_ref.h"

namespace formsnare {

class SchemaPatternSearch {
 public:
  SchemaPatternSearch();

  // Whether `pattern` finds a match in `text`; nothing when it is no
  // expression JavaScript can compile.
  std::optional<bool> operator()(const std::string& pattern, const std::string& text);

 private:
  GObjectRef<JSCContext> context_;
  GObjectRef<JSCValue> search_;
};

}  // namespace formsnare
