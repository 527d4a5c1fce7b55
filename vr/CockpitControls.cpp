#include "vr/CockpitControls.h"

#include "vr/BailOutHandle.h"
#include "vr/Cockpit.h"
#include "vr/GimbalMount.h"
#include "vr/HydraulicsInteractable.h"
#include "vr/Stick.h"
#include "vr/Throttle.h"

#include "aircraft/GunnerSeat.h"
#include "aircraft/VyrAircraft.h"
#include "crew/CrewMember.h"
#include "crew/CrewSeat.h"
#include "crew/HandGrip.h"
#include "flight/HydraulicSystem.h"
#include "weapons/Gun.h"
#include "weapons/Turret.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <memory>

namespace vyr {

namespace {

engine::SceneObject* Node(engine::SceneObject& parent, const char* name, const engine::Vector3& local)
{
    engine::SceneObject* o = parent.GetScene().CreateObject(name);
    o->SetLayer(parent.Layer());
    o->GetTransform().SetParent(&parent.GetTransform(), false);
    o->GetTransform().SetLocalPosition(local);
    return o;
}

/// A box from the node up to `length` along its local up, and the grip at its top.
engine::SceneObject* Handle(engine::SceneObject& node, float length, float width, const engine::Vector4& color)
{
    engine::SceneObject* look = Node(node, "Look", {0.0f, length * 0.5f, 0.0f});
    auto* r = look->AddComponent<engine::MeshRenderer>();
    r->mesh = std::make_shared<engine::Mesh>(engine::MeshBuilder::Box({width, length, width}, color));
    r->SetSharedMaterial(engine::Material::Create("Cockpit Control", engine::Material::Shader::SimpleLit, color));
    engine::SceneObject* grip = Node(node, "Grip", {0.0f, length, 0.0f});
    grip->AddComponent<HandGrip>();
    return grip;
}

} // namespace

bool CockpitControls::Fit(VyrAircraft& aircraft)
{
    if (aircraft.Object().GetComponentInChildren<CockpitInteractable>(true)) return false;
    const bool pilot = FitPilot(aircraft);
    const bool gunners = FitGunnerGrips(aircraft) > 0;
    return pilot || gunners;
}

int CockpitControls::FitGunnerGrips(VyrAircraft& aircraft)
{
    int fitted = 0;
    for (GunnerSeat* seat : aircraft.Object().GetComponentsInChildren<GunnerSeat>()) {
        Turret* turret = seat->MannedTurret();
        if (!turret || !seat->defaultPOV || turret->WorkingGuns().empty()) continue;
        // The grip rides on what carries the guns (the ball, the cradle): its origin is the
        // pivot the guns swing about.
        engine::Transform* carrier = turret->WorkingGuns().front()->GetTransform().Parent();
        if (!carrier) continue;
        const engine::Vector3 eye = carrier->InverseTransformPoint(seat->defaultPOV->GetTransform().Position());
        engine::SceneObject* node = Node(carrier->Object(), "Gunner's Grip", engine::Vector3(0.0f));
        auto* mount = node->AddComponent<GimbalMount>();
        mount->turret = turret;
        // Behind the pivot on the line of fire, toward the gunner and a hand's height below
        // his eyes, never ahead of the pivot.
        const float back = std::min(-0.2f, eye.z + gunnerGripReach);
        engine::SceneObject* look = Node(*node, "Look", {0.0f, gunnerGripDrop * 0.5f, back});
        const engine::Vector4 black(0.08f, 0.08f, 0.08f, 1.0f);
        auto* r = look->AddComponent<engine::MeshRenderer>();
        r->mesh = std::make_shared<engine::Mesh>(engine::MeshBuilder::Box({0.03f, -gunnerGripDrop, 0.03f}, black));
        r->SetSharedMaterial(engine::Material::Create("Cockpit Control", engine::Material::Shader::SimpleLit, black));
        mount->grip = Node(*node, "Grip", {0.0f, gunnerGripDrop, back});
        mount->grip->AddComponent<HandGrip>();
        ++fitted;
    }
    return fitted;
}

bool CockpitControls::FitPilot(VyrAircraft& aircraft)
{
    CrewMember* pilot = aircraft.crew.empty() ? nullptr : aircraft.crew.front();
    CrewSeat* seat = pilot ? pilot->Seat() : nullptr;
    if (!seat || !seat->defaultPOV) return false;
    engine::Transform& root = aircraft.GetTransform();
    const engine::Vector3 eye = root.InverseTransformPoint(seat->defaultPOV->GetTransform().Position());
    engine::SceneObject* panel = Node(aircraft.Object(), "Cockpit Controls", eye);
    // The fitted controls are the type's near cockpit: drawn only at the nearest level.
    aircraft.Object().AddComponent<Cockpit>()->complexCockpit = panel;

    const engine::Vector4 black(0.08f, 0.08f, 0.08f, 1.0f), red(0.6f, 0.1f, 0.08f, 1.0f), grey(0.5f, 0.5f, 0.5f, 1.0f);
    // Stick: the roll gimbal on the floor, the pitch gimbal on it, the grip 0.28 m up.
    constexpr float stickLength = 0.28f;
    engine::SceneObject* roll = Node(*panel, "Stick", stickGrip - engine::Vector3(0.0f, stickLength, 0.0f));
    engine::SceneObject* pitch = Node(*roll, "Stick Pitch", engine::Vector3(0.0f));
    auto* stick = roll->AddComponent<Stick>();
    stick->grip = Handle(*pitch, stickLength, 0.03f, black);
    stick->pitch = pitch;
    stick->roll = roll;


    // Throttle: forward (the top tipped ahead) opens it.
    engine::SceneObject* thr = Node(*panel, "Throttle", throttleGrip - engine::Vector3(0.0f, 0.16f, 0.0f));
    auto* throttle = thr->AddComponent<Throttle>();
    throttle->grip = Handle(*thr, 0.16f, 0.025f, grey);
    throttle->angleOn = 50.0f;
    throttle->animationTime = 0.5f;

    // Selectors: pulled back (toward the pilot) lowers.
    auto selector = [&](const char* name, const engine::Vector3& grip, HydraulicsInteractable::AircraftSystemKind kind) {
        engine::SceneObject* node = Node(*panel, name, grip - engine::Vector3(0.0f, 0.09f, 0.0f));
        auto* s = node->AddComponent<HydraulicsInteractable>();
        s->grip = Handle(*node, 0.09f, 0.02f, red);
        s->system = kind;
        s->angleOn = -40.0f;
        s->animationTime = 0.3f;
        return s;
    };
    // The gear lever has two places: it snaps to the nearer while still held.
    if (aircraft.gear) {
        HydraulicsInteractable* g = selector("Gear Selector", gearGrip, HydraulicsInteractable::AircraftSystemKind::Gear);
        g->switchInput = g->clicking = true;
    }
    if (aircraft.flaps) selector("Flaps Selector", flapsGrip, HydraulicsInteractable::AircraftSystemKind::Flaps);
    if (aircraft.cannopy) {
        HydraulicsInteractable* c = selector("Canopy Selector", canopyGrip, HydraulicsInteractable::AircraftSystemKind::Canopy);
        c->switchInput = c->clicking = true;
        // Overhead, hanging down: pulled down and away past its travel, the pilot jumps.
        engine::SceneObject* node = Node(*panel, "Bail Out Handle", bailOutGrip + engine::Vector3(0.0f, 0.06f, 0.0f));
        auto* bail = node->AddComponent<BailOutHandle>();
        engine::SceneObject* look = Node(*node, "Look", {0.0f, -0.03f, 0.0f});
        auto* r = look->AddComponent<engine::MeshRenderer>();
        r->mesh = std::make_shared<engine::Mesh>(engine::MeshBuilder::Box({0.08f, 0.02f, 0.02f}, red));
        r->SetSharedMaterial(engine::Material::Create("Cockpit Control", engine::Material::Shader::SimpleLit, red));
        bail->grip = Node(*node, "Grip", {0.0f, -0.06f, 0.0f});
        bail->grip->AddComponent<HandGrip>();
        bail->canopy = dynamic_cast<HydraulicSystem*>(aircraft.cannopy);
    }
    return true;
}

} // namespace vyr
