// Where a run finds the resident engine of its display: a socket in the
// user's runtime folder (private to the user), one for each display; and
// the check that whoever is at the other end of it is this user.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "serve/handoff_channel.h"

namespace formsnare {

// The socket's path for the display this process would open (the X
// display the toolkit prefers, else the Wayland one), in
// XDG_RUNTIME_DIR/formsnare; nothing without a runtime folder or display.
std::optional<std::string> EngineSocketPath();

// Where a run looks for an engine, in turn: its display's socket, then the
// one a service manager listens on for the user's session
// (XDG_RUNTIME_DIR/formsnare/engine, whose engine serves the display of
// the session's environment).
std::vector<std::string> EngineSocketPaths();

// Whether the process at the other end of a connected Unix socket runs as
// this process's user.
bool PeerIsThisUser(int socket);

// Connects to the socket at `path` at once (no waiting for a busy
// listener); an empty descriptor when no engine listens there.
OwnedDescriptor ConnectToEngine(const std::string& path);

// Listens at `path`, making its private folder when missing; raises
// std::runtime_error (with the reason) when the folder is not this user's
// alone, or when an engine answers there already.
OwnedDescriptor ListenAsEngine(const std::string& path);

}  // namespace formsnare
