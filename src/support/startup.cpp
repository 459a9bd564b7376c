#include "support/startup.h"

#include "platform/command_line.h"
#include "support/numbers.h"

int32_t AssignmentMode = DefaultAssignmentMode;
AssociationSpecification Association = Associations[DefaultAssignmentMode];
std::unique_ptr<TStringHash> Fields;

void SupportStartup() {
  AssignmentMode = DefaultAssignmentMode;
  if (ParamCount() >= 6) {
    AssignmentMode = NumberOr(ParamStr(6), DefaultAssignmentMode);
    if (AssignmentMode < FirstAssignmentMode || AssignmentMode > LastAssignmentMode)
      AssignmentMode = DefaultAssignmentMode;
  }
  Association = Associations[AssignmentMode];
  Fields = std::make_unique<TStringHash>();
}
