// What every run sets up before the entry point's own steps: the assignment
// format chosen by parameter 6 and the empty field store.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/hashes.h"
#include "support/formats.h"

extern int32_t AssignmentMode;                 // 1 to 4 once SupportStartup has run
extern AssociationSpecification Association;   // the format of every result of the run
extern std::unique_ptr<TStringHash> Fields;    // every field collected in the run

void SupportStartup();
