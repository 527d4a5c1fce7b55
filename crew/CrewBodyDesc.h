#pragma once
// CrewBodyDesc: what a crew member's visible body is made of, read from
// content/crew/body.json: the skeleton's proportions, the colours of the flying
// suit, helmet, goggles, gloves, boots and parachute pack, the limbs' thickness, and
// the poses the animators blend — the seated pose, the lean ("Leaning") and the
// hand's four finger poses ("ThumbDown", "ThumbIn", "Grip", "Trigger").
//
// Poses name bones as HumanBoneName does ("RightUpperArm") or without the side
// ("UpperArm"): a side-less turn is the right side's, and the left side gets its mirror
// image (the yaw and roll reversed). Turns are Euler angles in degrees, local to the bone
// and read against the skeleton's reference pose (engine/anim/HumanSkeleton.h).
//
// A broken file is reported with its file and field and the defaults stand in for what
// it failed to give.

#include "engine/anim/HumanSkeleton.h"
#include "engine/math/Types.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class ErrorReport;
}

namespace vyr {

struct CrewBodyDesc {
    struct Turn {
        engine::HumanBone bone = engine::HumanBone::Hips;
        engine::Vector3 euler{0.0f}; ///< degrees, local
    };
    /// The hand poses, in the order of kHandParameters.
    static constexpr std::array<std::string_view, 4> kHandParameters = {"ThumbDown", "ThumbIn", "Grip", "Trigger"};
    static constexpr std::string_view kLeaning = "Leaning";

    struct Colours {
        engine::Vector4 suit{0.33f, 0.26f, 0.18f, 1.0f};   ///< leather or gabardine flying suit
        engine::Vector4 helmet{0.30f, 0.21f, 0.13f, 1.0f}; ///< leather helmet and ear flaps
        engine::Vector4 face{0.80f, 0.62f, 0.50f, 1.0f};
        engine::Vector4 goggleFrame{0.18f, 0.17f, 0.16f, 1.0f};
        engine::Vector4 goggleLens{0.35f, 0.42f, 0.45f, 1.0f};
        engine::Vector4 gloves{0.20f, 0.15f, 0.11f, 1.0f};
        engine::Vector4 boots{0.12f, 0.10f, 0.09f, 1.0f};
        engine::Vector4 bootFur{0.72f, 0.64f, 0.52f, 1.0f};
        engine::Vector4 pack{0.55f, 0.52f, 0.40f, 1.0f};   ///< parachute pack's canvas
        engine::Vector4 harness{0.62f, 0.58f, 0.46f, 1.0f};
    };

    /// m: radii of the limbs at their thick ends (the thin ends taper from them).
    struct Limbs {
        float upperArm = 0.058f, forearm = 0.047f, thigh = 0.085f, shin = 0.062f, neck = 0.055f;
    };

    std::string source;
    engine::HumanSkeletonDesc skeleton = engine::HumanSkeletonDesc::Default();
    Colours colours;
    Limbs limbs;
    std::vector<Turn> seated;  ///< the pose every parameter starts from (body bones)
    std::vector<Turn> leaning; ///< "Leaning" at 1 (body bones)
    std::array<std::vector<Turn>, 4> hand; ///< each of kHandParameters at 1 (finger bones)

    /// The built-in body: the shipped file's values, used where the file fails.
    static CrewBodyDesc Defaults();
    static CrewBodyDesc FromJson(const nlohmann::json& json, const std::string& file, engine::ErrorReport& report);
    /// content/crew/body.json, read once; problems are logged and the defaults fill in.
    static const CrewBodyDesc& Shipped();
};

} // namespace vyr
