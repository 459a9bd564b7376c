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

}  // namespace formsnare
