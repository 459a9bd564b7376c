#pragma once

#include <string>

namespace formsnare {

// Why the user's home or runtime folder cannot be used, if one cannot: a
// name (HOME, XDG_RUNTIME_DIR) that points at something other than a
// folder. The engine's sandbox would fail to start on it, and the engine
// abort with no result; checked before anything of the toolkit starts.
std::string WhyTheUserFoldersCannotBeUsed();

}  // namespace formsnare
