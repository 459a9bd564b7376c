/*
 * Holds the run's shared format and field store; SupportStartup replaces the store and clears the
 * name numbering together, so neither outlives the other.
 */
#include "support/startup.h"

#include "support/fields.h"

int32_t AssignmentMode = DefaultAssignmentMode;
AssociationSpecification Association = Associations[DefaultAssignmentMode];
std::unique_ptr<TStringHash> Fields;

void SupportStartup(const Parameters& parameters) {
  AssignmentMode = parameters.assignmentMode;
  Association = Associations[AssignmentMode];
  Fields = std::make_unique<TStringHash>();
  ResetFieldNames();
}
