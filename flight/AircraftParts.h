#pragma once
// What an aircraft's tree must hold before it is flown: lift (a wing), a body (a
// fuselage), a propeller on every piston engine and a contact under every wheel (an
// aircraft may fly with nobody aboard: it is then pilotless). A template that lacks one is refused where it is spawned (the
// game, the flight-test bench, validation) with the list of what is missing,
// instead of flying as a falling box or reporting figures for nothing.

#include <string>

namespace engine {
class SceneObject;
}

namespace vyr {

/// What the tree under `root` lacks, one item per line ("no wing (Wing)"); empty when
/// it has everything.
std::string MissingAircraftParts(const engine::SceneObject& root);

} // namespace vyr
