// What every run sets up before the entry point's own steps: the assignment
// format chosen on the command line and the empty field store.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/hashes.h"
#include "support/formats.h"
#include "support/parameters.h"

extern int32_t AssignmentMode;                 // 1 to 4 once SupportStartup has run
extern AssociationSpecification Association;   // the format of every result of the run
extern std::unique_ptr<TStringHash> Fields;    // every field collected in the run

void SupportStartup(const Parameters& parameters);
