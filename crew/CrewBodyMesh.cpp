#include "crew/CrewBodyMesh.h"

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/render/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <functional>
#include <vector>

namespace vyr {

namespace {

using engine::BoneWeights;
using engine::HumanBone;
using engine::Matrix4;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Vector3;
using engine::Vector4;
using B = HumanBone;

constexpr int kRing = 12; // points round a limb

BoneWeights Rigid(HumanBone bone)
{
    BoneWeights w;
    w.bone[0] = uint16_t(bone);
    w.weight[0] = 1.0f;
    return w;
}

BoneWeights Blend(HumanBone from, HumanBone to, float share)
{
    BoneWeights w;
    w.bone[0] = uint16_t(from);
    w.bone[1] = uint16_t(to);
    w.weight[0] = 1.0f - share;
    w.weight[1] = share;
    return w;
}

// Bones along a line of joints: bone i runs from joint i to joint i + 1 (the last one on
// beyond its joint), `parent` holds what lies before the first joint, and a vertex within
// `blend` of a joint is shared between the bones on either side of it.
struct Chain {
    HumanBone parent;
    std::vector<std::pair<Vector3, HumanBone>> links;
    float blend;

    BoneWeights operator()(const Vector3& p) const
    {
        // Where along the chain p lies (m from the first joint), on its nearest segment.
        float best = engine::kInfinity, s = 0.0f, start = 0.0f;
        const size_t segments = links.size() - 1;
        for (size_t i = 0; i < segments; ++i) {
            const Vector3 a = links[i].first, b = links[i + 1].first;
            const float length = engine::Distance(a, b);
            float t = engine::Dot(p - a, b - a) / (length * length);
            // Before the first joint and beyond the last, the line goes on.
            const float lo = i == 0 ? -engine::kInfinity : 0.0f, hi = i + 1 == segments ? engine::kInfinity : 1.0f;
            t = std::clamp(t, lo, hi);
            const float d = engine::Distance(p, a + (b - a) * std::clamp(t, 0.0f, 1.0f));
            if (d < best - 1e-6f) {
                best = d;
                s = start + t * length;
            }
            start += length;
        }
        float at = 0.0f;
        for (size_t k = 0; k < links.size(); ++k) {
            if (k > 0) at += engine::Distance(links[k - 1].first, links[k].first);
            const HumanBone before = k == 0 ? parent : links[k - 1].second;
            const float d = s - at;
            if (std::fabs(d) < blend) return Blend(before, links[k].second, engine::SmoothStep(0.0f, 1.0f, 0.5f + 0.5f * d / blend));
            if (d < 0.0f) return Rigid(before);
        }
        return Rigid(links.back().second);
    }
};

struct Piece {
    Mesh mesh;
    std::function<BoneWeights(const Vector3&)> weigh;
};

Mesh Placed(const Mesh& m, const Matrix4& transform)
{
    Mesh out(m.name);
    const engine::CombineInstance ci{&m, transform, -1};
    out.CombineMeshes({&ci, 1});
    return out;
}

// A round limb through `rings` (centre, radius) in order along `axis`.
Mesh Limb(const std::vector<std::pair<Vector3, float>>& rings, const Vector3& axis, const Vector4& colour, bool caps = true)
{
    MeshBuilder::Loft loft;
    loft.axis = axis;
    loft.right = std::fabs(axis.x) < 0.9f ? engine::kRight : engine::kUp;
    for (const auto& [centre, radius] : rings) loft.sections.push_back({centre, MeshBuilder::Ellipse(2.0f * radius, 2.0f * radius, kRing)});
    loft.color = colour;
    loft.capStart = loft.capEnd = caps;
    return MeshBuilder::LoftedBody(loft);
}

// An upright ellipsoid of half-axes `radii` round `centre`.
Mesh Ellipsoid(const Vector3& centre, const Vector3& radii, const Vector4& colour, int rows = 9)
{
    MeshBuilder::Loft loft;
    loft.axis = engine::kUp;
    loft.right = engine::kRight;
    for (int i = 0; i <= rows; ++i) {
        // Rows evenly in angle from the bottom pole to the top one, just short of each.
        const float a = engine::kPi * (0.03f + 0.94f * float(i) / float(rows));
        const float ring = std::sin(a);
        loft.sections.push_back({centre + Vector3(0.0f, -std::cos(a) * radii.y, 0.0f),
                                 MeshBuilder::Ellipse(2.0f * radii.x * ring, 2.0f * radii.z * ring, 14)});
    }
    loft.color = colour;
    return MeshBuilder::LoftedBody(loft);
}

Mesh BoxAt(const Vector3& centre, const Vector3& size, const Vector4& colour)
{
    return Placed(MeshBuilder::Box(size, colour), glm::translate(Matrix4(1.0f), centre));
}

std::function<BoneWeights(const Vector3&)> RigidTo(HumanBone bone)
{
    return [bone](const Vector3&) { return Rigid(bone); };
}

} // namespace

CrewBodyMeshes BuildCrewBodyMeshes(const CrewBodyDesc& desc)
{
    const auto& k = desc.colours;
    const auto& limbs = desc.limbs;
    const auto& sk = desc.skeleton;
    auto J = [&](HumanBone b) { return sk.joint[size_t(b)]; };
    std::vector<Piece> body, head;

    // The torso, hips to collar, its sections scaled to the skeleton's height.
    const Chain torso{B::Hips, {{J(B::Hips), B::Hips}, {J(B::Spine), B::Spine}, {J(B::Chest), B::Chest}, {J(B::Neck), B::Neck}}, 0.06f};
    {
        const float seatY = sk.seat.y + 0.08f, neckY = J(B::Neck).y;
        struct Row {
            float f, width, depth; // f: 0 at the buttocks, 1 at the collar
        };
        const Row rows[] = {{0.00f, 0.30f, 0.22f}, {0.09f, 0.35f, 0.25f}, {0.27f, 0.33f, 0.22f}, {0.47f, 0.32f, 0.21f},
                            {0.64f, 0.37f, 0.24f}, {0.82f, 0.40f, 0.23f}, {0.93f, 0.36f, 0.18f}, {1.00f, 0.15f, 0.12f}};
        MeshBuilder::Loft loft;
        loft.axis = engine::kUp;
        loft.right = engine::kRight;
        loft.color = k.suit;
        MeshBuilder::Loft strap = loft;
        strap.color = k.harness;
        std::vector<Vector3> front;
        for (const Row& r : rows) {
            const float y = engine::Lerp(seatY, neckY + 0.02f, r.f);
            const float z = J(B::Spine).z;
            loft.sections.push_back({{0.0f, y, z}, MeshBuilder::Ellipse(r.width, r.depth, 16)});
            front.push_back({0.0f, y, z + 0.5f * r.depth});
        }
        body.push_back({MeshBuilder::LoftedBody(loft), torso});
        // The harness: two straps down the front, from the shoulders to the leg loops.
        for (float side : {-1.0f, 1.0f}) {
            MeshBuilder::Loft s = strap;
            for (size_t i = 1; i + 1 < front.size(); ++i)
                s.sections.push_back({front[i] + Vector3(0.08f * side, 0.0f, 0.004f),
                                      {{-0.022f, -0.006f}, {0.022f, -0.006f}, {0.022f, 0.006f}, {-0.022f, 0.006f}}});
            body.push_back({MeshBuilder::LoftedBody(s), torso});
        }
    }

    // The parachute the body sits on, and its back pad.
    const Vector3 seat = sk.seat;
    body.push_back({BoxAt(seat + Vector3(0.0f, 0.05f, 0.0f), {0.36f, 0.10f, 0.38f}, k.pack), RigidTo(B::Hips)});
    body.push_back({BoxAt({0.0f, seat.y + 0.28f, J(B::Spine).z - 0.14f}, {0.34f, 0.30f, 0.05f}, k.pack), RigidTo(B::Spine)});

    // The collar round the neck's foot.
    const Chain neck{B::Chest, {{J(B::Neck), B::Neck}, {J(B::Head), B::Head}}, 0.03f};
    body.push_back({Limb({{J(B::Neck) + Vector3(0.0f, -0.04f, 0.0f), limbs.neck + 0.012f}, {J(B::Neck) + Vector3(0.0f, 0.04f, 0.0f), limbs.neck + 0.01f}},
                         engine::kUp, k.suit),
                    neck});

    for (float side : {-1.0f, 1.0f}) {
        const bool right = side > 0.0f;
        auto S = [right](HumanBone r, HumanBone l) { return right ? r : l; };

        // Arm: the sleeve from the shoulder to the gauntlet, the gauntlet's cuff over the wrist.
        const HumanBone upperArm = S(B::RightUpperArm, B::LeftUpperArm), lowerArm = S(B::RightLowerArm, B::LeftLowerArm),
                        hand = S(B::RightHand, B::LeftHand);
        const Vector3 shoulder = J(upperArm), elbow = J(lowerArm), wrist = J(hand);
        const Chain arm{B::Chest, {{shoulder, upperArm}, {elbow, lowerArm}, {wrist, hand}}, 0.05f};
        const Vector3 along = engine::Normalized(wrist - shoulder);
        auto onArm = [&](const Vector3& joint, float offset) { return joint + along * offset; };
        body.push_back({Limb({{onArm(shoulder, -0.03f), limbs.upperArm * 0.85f},
                              {onArm(shoulder, 0.0f), limbs.upperArm},
                              {onArm(shoulder, 0.12f), limbs.upperArm * 0.97f},
                              {onArm(elbow, -0.03f), limbs.forearm},
                              {onArm(elbow, 0.03f), limbs.forearm},
                              {onArm(wrist, -0.10f), limbs.forearm * 0.85f},
                              {onArm(wrist, -0.05f), limbs.forearm * 0.75f}},
                             along, k.suit),
                        arm});
        body.push_back({Ellipsoid(shoulder + Vector3(0.0f, 0.01f, 0.0f), Vector3(limbs.upperArm + 0.01f), k.suit, 6), arm});
        body.push_back({Limb({{onArm(wrist, -0.08f), limbs.forearm * 0.95f}, {onArm(wrist, 0.01f), limbs.forearm * 0.9f}}, along, k.gloves),
                        arm});

        // The hand: a palm, an index finger, the three other fingers as one, a thumb.
        const float palmLength = std::max(0.04f, sk.handLength - 2.0f * sk.fingerLength);
        body.push_back({BoxAt(wrist + along * (0.5f * palmLength), {0.085f, 0.032f, palmLength}, k.gloves), RigidTo(hand)});
        const float f = sk.fingerLength;
        auto finger = [&](HumanBone proximal, HumanBone distal, float width) {
            const Vector3 p = J(proximal), d = J(distal);
            const Vector3 dir = engine::Normalized(d - p);
            body.push_back({BoxAt((p + d) * 0.5f, {width, 0.022f, engine::Distance(p, d) + 0.004f}, k.gloves), RigidTo(proximal)});
            body.push_back({BoxAt(d + dir * (0.5f * f), {width * 0.95f, 0.02f, f}, k.gloves), RigidTo(distal)});
        };
        finger(S(B::RightIndexProximal, B::LeftIndexProximal), S(B::RightIndexDistal, B::LeftIndexDistal), 0.022f);
        finger(S(B::RightFingersProximal, B::LeftFingersProximal), S(B::RightFingersDistal, B::LeftFingersDistal), 0.056f);
        {
            const HumanBone proximal = S(B::RightThumbProximal, B::LeftThumbProximal), distal = S(B::RightThumbDistal, B::LeftThumbDistal);
            const Vector3 p = J(proximal), d = J(distal);
            const Vector3 dir = engine::Normalized(d - p);
            body.push_back({Limb({{p - dir * 0.01f, 0.013f}, {d, 0.012f}}, dir, k.gloves), RigidTo(proximal)});
            body.push_back({Limb({{d, 0.012f}, {d + dir * (0.8f * f), 0.011f}}, dir, k.gloves), RigidTo(distal)});
        }

        // Leg: the suit from the hip to the boot, a leg loop of the harness, the boot.
        const HumanBone upperLeg = S(B::RightUpperLeg, B::LeftUpperLeg), lowerLeg = S(B::RightLowerLeg, B::LeftLowerLeg),
                        foot = S(B::RightFoot, B::LeftFoot);
        const Vector3 hip = J(upperLeg), knee = J(lowerLeg), ankle = J(foot);
        const Chain leg{B::Hips, {{hip, upperLeg}, {knee, lowerLeg}, {ankle, foot}}, 0.06f};
        const Vector3 down = engine::Normalized(ankle - hip);
        auto onLeg = [&](const Vector3& joint, float offset) { return joint + down * offset; };
        body.push_back({Limb({{onLeg(hip, -0.07f), limbs.thigh * 0.95f},
                              {onLeg(hip, 0.0f), limbs.thigh},
                              {onLeg(hip, 0.22f), limbs.thigh * 0.88f},
                              {onLeg(knee, -0.03f), limbs.shin},
                              {onLeg(knee, 0.04f), limbs.shin},
                              {onLeg(knee, 0.16f), limbs.shin * 0.92f}},
                             down, k.suit),
                        leg});
        body.push_back({Limb({{onLeg(hip, 0.05f), limbs.thigh + 0.006f}, {onLeg(hip, 0.09f), limbs.thigh + 0.004f}}, down, k.harness), leg});
        body.push_back({Limb({{onLeg(knee, 0.17f), limbs.shin * 1.10f}, {onLeg(knee, 0.21f), limbs.shin * 1.10f}}, down, k.bootFur), leg});
        body.push_back({Limb({{onLeg(knee, 0.20f), limbs.shin * 1.02f}, {onLeg(ankle, 0.0f), limbs.shin * 0.95f}}, down, k.boots), leg});
        const float footLength = sk.footLength + 0.03f;
        body.push_back({BoxAt(ankle + Vector3(0.0f, -0.035f, 0.5f * footLength - 0.09f), {0.10f, 0.09f, footLength}, k.boots),
                        RigidTo(foot)});
    }

    // The head, last: the head-less mesh is everything before it.
    const Vector3 eyes = sk.eyes;
    const float h = sk.headHeight / 0.22f; // the head's scale against the default skeleton's
    auto atEyes = [&](float x, float y, float z) { return eyes + Vector3(x, y, z) * h; };
    const Vector3 helmetCentre = atEyes(0.0f, -0.005f, -0.085f);
    head.push_back({Limb({{J(B::Neck) + Vector3(0.0f, 0.03f, 0.005f), limbs.neck}, {atEyes(0.0f, -0.07f, -0.07f), limbs.neck * 0.95f}},
                         engine::kUp, k.face),
                    neck});
    head.push_back({Ellipsoid(atEyes(0.0f, -0.05f, -0.035f), Vector3(0.068f, 0.09f, 0.07f) * h, k.face), RigidTo(B::Head)});
    head.push_back({Ellipsoid(helmetCentre, Vector3(0.088f, 0.11f, 0.105f) * h, k.helmet), RigidTo(B::Head)});
    for (float side : {-1.0f, 1.0f})
        head.push_back({Ellipsoid(atEyes(0.085f * side, -0.05f, -0.06f), Vector3(0.022f, 0.05f, 0.04f) * h, k.helmet, 6),
                        RigidTo(B::Head)});
    // Goggles pushed up on the forehead, on their strap round the helmet.
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 lens = atEyes(0.036f * side, 0.062f, 0.0f);
        head.push_back({Limb({{lens + Vector3(0.0f, 0.0f, -0.012f), 0.025f * h}, {lens + Vector3(0.0f, 0.0f, 0.012f), 0.025f * h}},
                             engine::kForward, k.goggleFrame),
                        RigidTo(B::Head)});
        head.push_back({Limb({{lens + Vector3(0.0f, 0.0f, 0.012f), 0.02f * h}, {lens + Vector3(0.0f, 0.0f, 0.016f), 0.02f * h}},
                             engine::kForward, k.goggleLens),
                        RigidTo(B::Head)});
    }
    {
        MeshBuilder::Loft band;
        band.axis = engine::kUp;
        band.right = engine::kRight;
        band.color = k.goggleFrame;
        band.capStart = band.capEnd = false;
        for (float y : {0.052f, 0.072f})
            band.sections.push_back({Vector3(helmetCentre.x, eyes.y + y * h, helmetCentre.z), MeshBuilder::Ellipse(0.152f * h, 0.182f * h, 16)});
        head.push_back({MeshBuilder::LoftedBody(band), RigidTo(B::Head)});
    }

    // Bind poses: every bone's frame is the root's in the reference pose, at its joint.
    std::vector<Matrix4> bindPoses;
    for (int i = 0; i < engine::kHumanBoneCount; ++i) bindPoses.push_back(glm::translate(Matrix4(1.0f), -sk.joint[size_t(i)]));

    auto build = [&](bool withHead, const char* name) {
        std::vector<const Piece*> pieces;
        for (const Piece& p : body) pieces.push_back(&p);
        if (withHead)
            for (const Piece& p : head) pieces.push_back(&p);
        std::vector<engine::CombineInstance> parts;
        std::vector<BoneWeights> weights;
        for (const Piece* p : pieces) {
            if (p->mesh.VertexCount() == 0) continue;
            parts.push_back({&p->mesh, Matrix4(1.0f), -1});
            for (const Vector3& v : p->mesh.Vertices()) weights.push_back(p->weigh(v));
        }
        auto mesh = std::make_shared<Mesh>(name);
        mesh->CombineMeshes(parts);
        mesh->SetSkin(std::move(weights), bindPoses);
        return mesh;
    };
    return {build(true, "Crew Body"), build(false, "Crew Body Without Head")};
}

} // namespace vyr
