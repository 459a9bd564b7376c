#pragma once

#include <string>

namespace formsnare {

// Whether the page runs in the browser engine's sandbox, checked rather than
// assumed.
//
// The engine runs the page's process under bubblewrap with a seccomp filter
// when it can, and silently without them when it cannot: with no bwrap, or
// when a file /.flatpak-info makes it believe that Flatpak sandboxes the
// whole program (inside a real Flatpak that is so, and the page runs in
// Flatpak's own sub-sandbox). A page is shown only in a sandbox.

// Why the engine would run the page unsandboxed, checked before anything of
// the toolkit starts; empty when nothing stands in the way.
std::string WhyThePageCannotBeSandboxed();

// Once the page's process runs: why it is not sandboxed (no seccomp filter,
// no mount namespace of its own, or no such process found); empty when it is.
std::string WhyThePageIsNotSandboxed();

}  // namespace formsnare
