#pragma once
// BuildCrewBody: gives a crew member its visible body. Under `parent` it makes the
// body's root ("Body") with the humanoid skeleton, the body's HumanoidAnimator (the
// seated pose, "Leaning"), one finger PoseAnimator on each hand bone ("ThumbDown",
// "ThumbIn", "Grip", "Trigger"), and a SkinnedMeshRenderer drawing the full mesh; the
// head-less mesh (for the first-person view) is handed back beside it.
//
// Markers for the crew animation, children of the body's root: two hand markers
// where the seated pose puts the hands (right at positive x), and two FootRest children
// where it puts the feet, the standing feet of a seat without foot rests.
//
// The body is posed once at once (seated, upright) so that it shows before its first
// frame. The meshes of the shipped body are built once and shared by every crew member.

#include "crew/CrewBodyDesc.h"
#include "crew/CrewBodyMesh.h"

namespace engine {
class HumanoidAnimator;
class Material;
class PoseAnimator;
class SceneObject;
class SkinnedMeshRenderer;
class Transform;
} // namespace engine

namespace vyr {

class CrewMember;
class FootRest;

struct CrewBody {
    engine::SceneObject* root = nullptr;
    engine::HumanoidAnimator* animator = nullptr;
    engine::SkinnedMeshRenderer* renderer = nullptr;
    std::shared_ptr<engine::Mesh> fullMesh;     ///< what the renderer draws at first
    std::shared_ptr<engine::Mesh> headLessMesh; ///< the same body without head, helmet and goggles
    engine::PoseAnimator* rightFingers = nullptr; ///< on the right hand bone
    engine::PoseAnimator* leftFingers = nullptr;
    engine::SceneObject* rightHand = nullptr; ///< hand markers (children of root)
    engine::SceneObject* leftHand = nullptr;
    FootRest* rightFoot = nullptr; ///< standing feet (children of root)
    FootRest* leftFoot = nullptr;
};

/// The crew animation's seam: called by AddCrewBody on every body it makes (set by the
/// layer that animates the bodies; none: the bodies keep their seated pose).
inline void (*animateCrewBody)(CrewMember& crew, const CrewBody& body) = nullptr;

/// A body under `parent`, its root at the parent's origin and axes (the head's place: the
/// eyes 5 cm above it with the default skeleton).
CrewBody BuildCrewBody(engine::Transform& parent, const CrewBodyDesc& desc = CrewBodyDesc::Shipped());

/// The crew member's body in its current seat: its root 5 cm below the seat's eye point
/// (defaultPOV, or the crew member's own place without one), facing the way the crew
/// member's object faces; then animateCrewBody. Null root when the crew member already has one.
CrewBody AddCrewBody(CrewMember& crew);

/// The shipped body's two meshes, built once and shared by every crew member.
const CrewBodyMeshes& ShippedCrewBodyMeshes();

/// The material every crew body is drawn with (its colours are the mesh's).
const std::shared_ptr<engine::Material>& CrewBodyMaterial();

} // namespace vyr
