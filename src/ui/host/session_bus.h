#pragma once

namespace formsnare {

// Where the desktop has no session bus, none is started on the user's
// behalf. GLib would otherwise run `dbus-launch --autolaunch` for the first
// part of the toolkit or the engine that asks for the bus, and the bus
// daemon it starts may outlive the run; nor does the engine's sandbox warn
// that it cannot reach one. Called before GTK starts.
void StartNoSessionBus();

}  // namespace formsnare
