// A form the program cannot build from what the caller described: a schema
// or ui-schema it cannot read in full. The message is one line, naming the
// option the document came through and where in it (a JSON pointer); the
// command line reports it as any other mistake in the call.
#pragma once

#include <stdexcept>

namespace formsnare {

class FormError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A part of a schema that is sound but that the form has no control for
// yet (an "anyOf", a list of objects, a reference to another document):
// that part is asked for as JSON text instead, and the run says so.
class UnbuiltStructure : public FormError {
 public:
  using FormError::FormError;
};

}  // namespace formsnare
