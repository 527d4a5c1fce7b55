#pragma once
// The crew body's meshes, built by our own code from the body's description: a
// flying suit lofted over the torso and limbs, gauntlets with a thumb, an index finger
// and the three other fingers, sheepskin boots, a leather helmet with ear flaps and
// goggles pushed up on the forehead, and the parachute the body sits on with its back
// pad and harness.
//
// Both meshes are modelled in the skeleton's reference pose in the body root's frame
// and skinned to its bones: bind pose i is bone HumanBone(i), and each vertex follows
// up to two bones, blended across the joints. The head-less mesh leaves out the head,
// face, helmet and goggles (the first-person view sits at the eyes); everything else
// is the same vertices in the same order.

#include "crew/CrewBodyDesc.h"

#include "engine/render/Mesh.h"

#include <memory>

namespace vyr {

struct CrewBodyMeshes {
    std::shared_ptr<engine::Mesh> full;
    std::shared_ptr<engine::Mesh> headLess;
};

CrewBodyMeshes BuildCrewBodyMeshes(const CrewBodyDesc& desc);

} // namespace vyr
