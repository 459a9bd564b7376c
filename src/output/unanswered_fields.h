// The fields of the program's own form that a submission sent nothing for:
// an unchecked check box, a group with nothing chosen, a list left on no
// choice. The assignment results still answer each, empty (a group with
// its count 0 too), so that a script that reads every variable (set -u)
// runs, and no value of an earlier run is left standing for it.
#pragma once

#include <string>
#include <vector>

#include "capture/outcome.h"
#include "form/value_kind.h"

namespace formsnare {

struct UnansweredField {
  std::string name;  // the field's name
  std::string sent;  // as the form would have sent it, URL-encoded
  bool group;        // several values under the one name: a count too
};

// Those of `fields` (the form's, in order) that no pair of a submitted
// outcome names; none for any other outcome. (A page's own form has no
// fields listed, so nothing is added to its results.)
std::vector<UnansweredField> UnansweredFields(const Outcome& outcome, const std::vector<ExpectedValue>& fields);

// The count entry of an unanswered group: the name numbering gives counts.
std::string GroupCountName(const std::string& name);

}  // namespace formsnare
