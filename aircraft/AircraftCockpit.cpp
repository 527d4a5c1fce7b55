#include "aircraft/AircraftCockpit.h"

#include "aircraft/AircraftLook.h"
#include "aircraft/VyrAircraft.h"
#include "core/ObjectData.h"
#include "crew/CrewMember.h"
#include "flight/Engine.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

namespace vyr {

using engine::Matrix4;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Vector3;
using engine::Vector4;

namespace {

constexpr float kPanelAhead = 0.65f;  // m from the eye to the panel's face, without a look
constexpr float kDialRadius = 0.048f; // m
constexpr Vector4 kPanel{0.07f, 0.07f, 0.08f, 1.0f};
constexpr Vector4 kTub{0.20f, 0.21f, 0.18f, 1.0f};
constexpr Vector4 kFace{0.02f, 0.02f, 0.02f, 1.0f};
constexpr Vector4 kMark{0.92f, 0.92f, 0.85f, 1.0f};

Mesh Boxed(const Vector3& size, const Vector4& colour, const Matrix4& at)
{
    const Mesh box = MeshBuilder::Box(size, colour);
    Mesh out("Box");
    const engine::CombineInstance ci{&box, at, -1};
    out.CombineMeshes({&ci, 1});
    return out;
}

Matrix4 At(const Vector3& p, float rollDegrees = 0.0f)
{
    return glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(engine::AngleAxis(rollDegrees, engine::kForward));
}

std::shared_ptr<engine::Material> Lit(const char* name)
{
    auto m = engine::Material::Create(name, engine::Material::Shader::FullLit);
    m->doubleSided = true;
    m->smoothness = 0.15f;
    return m;
}

} // namespace

void AircraftCockpit::Build()
{
    if (root_) return;
    if (!aircraft_) aircraft_ = Object().GetComponent<VyrAircraft>();
    if (!aircraft_ || aircraft_->crew.empty() || !aircraft_->crew[0]) return;
    engine::Transform& seat = aircraft_->crew[0]->GetTransform();
    const Place place = Placement();
    const Vector3 eye = place.eye;

    root_ = GetScene().CreateObject("Cockpit", &seat);
    root_->SetLayer(seat.Object().Layer());
    // The panel's face, its top edge on the coaming.
    const Vector3 panel = place.panel;
    const float w = place.width, h = place.height;
    std::vector<Mesh> parts;
    parts.push_back(Boxed({w, h, 0.03f}, kPanel, At(panel + Vector3(0.0f, 0.0f, 0.015f))));
    // The coaming's hood over the dials.
    parts.push_back(Boxed({w, 0.025f, 0.06f}, kPanel, At(panel + Vector3(0.0f, 0.5f * h + 0.0125f, -0.01f))));
    if (!place.lined) {
        // No lining from the hull: a tub of its own under the panel, drawn from within.
        MeshBuilder::Loft tub;
        const float middle = panel.y - 0.5f * h - 0.01f - 0.48f; // its top under the panel
        for (float dz : {-0.55f, 0.0f, panel.z - eye.z + 0.05f})
            tub.sections.push_back({Vector3(eye.x, middle, eye.z + dz), MeshBuilder::Ellipse(0.72f, 0.96f, 16)});
        tub.color = kTub;
        tub.capStart = true;
        tub.capEnd = false;
        parts.push_back(MeshBuilder::LoftedBody(tub));
    }
    // Dials: black faces with white marks, two rows of four.
    // Four to a row across the panel, smaller on a narrow one.
    const float pitch = std::min(0.14f, (w - 0.04f) / 4.0f);
    const float radius = std::min(kDialRadius, 0.45f * pitch), scale = radius / kDialRadius;
    const float xs[] = {-1.5f * pitch, -0.5f * pitch, 0.5f * pitch, 1.5f * pitch};
    std::array<Vector3, kDials> centres{};
    for (int d = 0; d < kDials; ++d) {
        centres[size_t(d)] = panel + Vector3(xs[d % 4], (d < 4 ? 0.2f : -0.27f) * h, -0.002f);
        MeshBuilder::Loft face;
        face.sections.push_back({centres[size_t(d)] + Vector3(0, 0, 0.001f), MeshBuilder::Ellipse(2 * radius, 2 * radius, 20)});
        face.sections.push_back({centres[size_t(d)] - Vector3(0, 0, 0.001f), MeshBuilder::Ellipse(2 * radius, 2 * radius, 20)});
        face.color = kFace;
        parts.push_back(MeshBuilder::LoftedBody(face));
        for (int k = 0; k < 12; ++k) {
            const float a = 30.0f * float(k);
            const Vector3 dir(std::sin(a * engine::Deg2Rad), std::cos(a * engine::Deg2Rad), 0.0f);
            parts.push_back(Boxed({0.004f * scale, (k % 3 == 0 ? 0.012f : 0.007f) * scale, 0.001f}, kMark,
                                  At(centres[size_t(d)] + dir * (0.85f * radius) - Vector3(0, 0, 0.002f), -a)));
        }
    }
    // The gunsight's body on the coaming; its ring and dot are seen up in the pilot's line of sight.
    const Vector3 sight(panel.x, panel.y + 0.5f * h + 0.05f, panel.z - 0.06f);
    const Vector3 reflector(sight.x, std::max(sight.y + 0.05f, eye.y - 0.03f), sight.z);
    parts.push_back(Boxed({0.05f, 0.05f, 0.10f}, kPanel, At(sight)));
    std::vector<engine::CombineInstance> ci;
    for (const Mesh& m : parts) ci.push_back({&m, Matrix4(1.0f), -1});
    auto* r = root_->AddComponent<engine::MeshRenderer>();
    r->mesh = std::make_shared<Mesh>("Cockpit");
    r->mesh->CombineMeshes(ci);
    r->SetSharedMaterial(Lit("Cockpit"));

    // The reflector glass and its ring and dot, seen against the sky.
    engine::SceneObject* glass = GetScene().CreateObject("Gunsight", &root_->GetTransform());
    auto* gr = glass->AddComponent<engine::MeshRenderer>();
    std::vector<Mesh> reticle;
    for (int k = 0; k < 24; ++k) {
        const float a = 15.0f * float(k);
        const Vector3 dir(std::sin(a * engine::Deg2Rad), std::cos(a * engine::Deg2Rad), 0.0f);
        reticle.push_back(Boxed({0.0016f, 0.0075f, 0.0005f}, Vector4(1.0f, 0.55f, 0.15f, 1.0f),
                                At(reflector + dir * 0.03f, -a)));
    }
    reticle.push_back(Boxed({0.002f, 0.002f, 0.0005f}, Vector4(1.0f, 0.55f, 0.15f, 1.0f), At(reflector)));
    std::vector<engine::CombineInstance> rci;
    for (const Mesh& m : reticle) rci.push_back({&m, Matrix4(1.0f), -1});
    gr->mesh = std::make_shared<Mesh>("Reticle");
    gr->mesh->CombineMeshes(rci);
    auto reticleMat = engine::Material::Create("Reticle", engine::Material::Shader::Unlit);
    reticleMat->blend = engine::Material::Blend::Additive;
    reticleMat->doubleSided = true;
    reticleMat->fog = false;
    gr->SetSharedMaterial(reticleMat);

    // Needles: one object each, turned about the dial's axis.
    auto needleMat = engine::Material::Create("Needle", engine::Material::Shader::Unlit, kMark);
    needleMat->doubleSided = true;
    auto needleMesh = std::make_shared<Mesh>(Boxed({0.004f * scale, 0.040f * scale, 0.001f}, Vector4(1.0f), At({0.0f, 0.018f * scale, 0.0f})));
    for (int d = 0; d < kDials; ++d) {
        engine::SceneObject* n = GetScene().CreateObject("Needle", &root_->GetTransform());
        n->GetTransform().SetLocalPosition(centres[size_t(d)] - Vector3(0.0f, 0.0f, 0.004f));
        auto* nr = n->AddComponent<engine::MeshRenderer>();
        nr->mesh = needleMesh;
        nr->SetSharedMaterial(needleMat);
        needles_[size_t(d)] = &n->GetTransform();
    }
    root_->SetActive(false);
}

AircraftCockpit::Place AircraftCockpit::Placement() const
{
    Place p;
    if (!aircraft_ || aircraft_->crew.empty() || !aircraft_->crew[0]) return p;
    const engine::Transform& seat = aircraft_->crew[0]->GetTransform();
    const engine::Transform* pov = seat.Find("Default POV");
    p.eye = pov ? pov->LocalPosition() : Vector3(0.0f, 0.05f, 0.0f);
    p.panel = p.eye + Vector3(0.0f, -0.15f - 0.5f * p.height, kPanelAhead);
    if (!AircraftLook::enabled) return p;
    const AircraftLook::Cockpit& c = AircraftLook::For(*aircraft_)->cockpit;
    if (!c.present) return p;
    // The look's figures are in the root frame; the cockpit hangs in the seat's.
    const engine::Transform& root = aircraft_->GetTransform();
    auto inSeat = [&](const Vector3& q) { return seat.InverseTransformPoint(root.TransformPoint(q)); };
    p.width = c.panelWidth;
    p.height = c.panelHeight;
    p.panel = inSeat({c.eye.x, c.coaming - 0.5f * c.panelHeight, c.panelZ});
    p.lined = c.opened;
    return p;
}

float AircraftCockpit::NeedleAngle(Dial dial) const
{
    if (!aircraft_ || !aircraft_->data) return 0.0f;
    ObjectData& d = *aircraft_->data; // its values are computed when first read
    const Engine* e = aircraft_->engines.empty() ? nullptr : aircraft_->engines.front();
    auto sweep = [](float value, float lo, float hi, float from, float to) {
        const float t = std::isfinite(value) ? engine::Clamp01((value - lo) / (hi - lo)) : 0.0f;
        return from + (to - from) * t;
    };
    switch (dial) {
    case Airspeed: return sweep(d.ias.Get() * 3.6f, 0.0f, 800.0f, 0.0f, 320.0f);
    case Altimeter: return std::fmod(std::max(d.altitude.Get(), 0.0f), 1000.0f) * 0.36f;
    case Climb: return sweep(d.vsp.Get(), -30.0f, 30.0f, -240.0f, 60.0f);
    case Rpm: return sweep(e ? e->rps * 60.0f / (2.0f * engine::kPi) : 0.0f, 0.0f, 4000.0f, -150.0f, 150.0f);
    case Boost: return sweep(e ? e->trueThrottle + (e->boosting ? 0.2f : 0.0f) : 0.0f, 0.0f, 1.2f, -150.0f, 150.0f);
    case Oil: return sweep(e ? e->oilTemperature : 0.0f, 0.0f, 120.0f, -120.0f, 120.0f);
    case Coolant: return sweep(e ? e->waterTemperature : 0.0f, 0.0f, 140.0f, -120.0f, 120.0f);
    case Compass: return -d.heading.Get();
    case kDials: break;
    }
    return 0.0f;
}

void AircraftCockpit::LateUpdate()
{
    if (!aircraft_) aircraft_ = Object().GetComponent<VyrAircraft>();
    if (!aircraft_) return;
    const bool inside = viewedFromInside && viewedFromInside(*aircraft_);
    if (inside && !root_) Build();
    if (inside != inside_ && root_) {
        inside_ = inside;
        root_->SetActive(inside);
    }
    if (!inside_) return;
    for (int d = 0; d < kDials; ++d)
        if (needles_[size_t(d)])
            needles_[size_t(d)]->SetLocalRotation(engine::AngleAxis(NeedleAngle(Dial(d)), engine::kForward));
}

} // namespace vyr
