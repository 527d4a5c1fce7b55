#include "vr/VyrVrRig.h"

#include "vr/CockpitInteractable.h"
#include "vr/CockpitControls.h"
#include "vr/GripControllerPose.h"

#include "aircraft/VyrAircraft.h"
#include "core/VyrObject.h"
#include "crew/BasicSeat.h"
#include "crew/CrewMember.h"
#include "crew/CrewSeat.h"
#include "crew/HandGrip.h"
#include "player/PlayerActions.h"
#include "player/PlayerManager.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ErrorReport.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <limits>
#include <vector>

namespace vyr {

VyrVrRig::VyrVrRig() = default;
VyrVrRig::~VyrVrRig() = default;

void VyrVrRig::Awake()
{
    instance = this;
    engine::Scene& scene = GetScene();
    head = scene.CreateObject("Head");
    head->GetTransform().SetParent(&GetTransform(), false);
    const char* names[2] = {"Left Hand", "Right Hand"};
    for (int h = 0; h < 2; ++h) {
        hands[size_t(h)] = scene.CreateObject(names[h]);
        hands[size_t(h)]->GetTransform().SetParent(&GetTransform(), false);
        xrGrip[size_t(h)] = hands[size_t(h)]->AddComponent<HandGrip>();
        handGrip[size_t(h)] = xrGrip[size_t(h)];
        hands[size_t(h)]->AddComponent<GripControllerPose>()->hand = h;
    }
}

void VyrVrRig::Start()
{
    if (input) {
        writer_.Bind(input->Virtual());
        if (!contentRoot.empty()) {
            engine::AssetDatabase db(contentRoot);
            engine::ErrorReport report;
            actions = engine::InputActionAsset::Load(db, "input/XrActions", report);
            for (const engine::ContentError& e : report.Errors()) engine::Debug::LogError(e.ToString());
            if (actions) {
                input->Attach(*actions, report);
                actions->Enable();
                // The left hand's menu button: the pause menu, from where the mission can be left.
                if (engine::InputAction* menu = actions->FindAction("Left Hand/Menu"))
                    menu->performed.Subscribe([](engine::InputAction&) { PlayerActions::Escape(); });
            }
        }
    }
    seatChange_ = PlayerManager::OnSeatChangeEvent.Subscribe([this] { ResetPlayer(); });
    subscribed_ = true;
    if (PlayerManager::player.vyrObj) ResetPlayer();
}

void VyrVrRig::OnDestroy()
{
    if (subscribed_) PlayerManager::OnSeatChangeEvent.Unsubscribe(seatChange_);
    subscribed_ = false;
    if (VyrObject* obj = currentObject.Get()) DisableVR(obj);
    if (actions && input) input->Detach(*actions);
    actions.reset();
    if (instance == this) instance = nullptr;
}

void VyrVrRig::EnableVR(VyrObject* obj)
{
    if (!obj) return;
    // The shipped types carry no cockpit controls of their own yet: the standard set is
    // fitted at the pilot's eye point the first time the player sits in one.
    if (auto* aircraft = obj->Object().GetComponent<VyrAircraft>()) CockpitControls::Fit(*aircraft);
    for (CockpitInteractable* c : obj->Object().GetComponentsInChildren<CockpitInteractable>(true)) c->EnableVR();
}

void VyrVrRig::DisableVR(VyrObject* obj)
{
    if (!obj) return;
    for (CockpitInteractable* c : obj->Object().GetComponentsInChildren<CockpitInteractable>(true)) {
        if (instance)
            for (int h = 0; h < 2; ++h)
                if (instance->handTarget[size_t(h)] == c) instance->HandRelease(Hand(h));
        c->DisableVR();
    }
}

void VyrVrRig::ResetView()
{
    CrewMember* crew = PlayerManager::Crew();
    BasicSeat* seat = crew ? static_cast<BasicSeat*>(crew->Seat()) : nullptr;
    engine::Transform* eye = seat && seat->defaultPOV ? &seat->defaultPOV->GetTransform() : (seat ? &seat->GetTransform() : nullptr);
    if (eye) {
        GetTransform().SetParent(eye, false);
        GetTransform().SetLocalPosition(engine::Vector3(0.0f));
        GetTransform().SetLocalRotation(engine::kIdentityRotation);
    }
    for (int h = 0; h < 2; ++h)
        if (!handTarget[size_t(h)]) handGrip[size_t(h)] = xrGrip[size_t(h)];
    // The hands are measured from here on: a jump of the rig is not a movement of them.
    for (int h = 0; h < 2; ++h) previousHandPos_[size_t(h)] = hands[size_t(h)]->GetTransform().LocalPosition();
}

void VyrVrRig::ResetPlayer()
{
    ResetView();
    VyrObject* now = PlayerManager::player.vyrObj;
    if (currentObject.Get() && currentObject.Get() == now) return;
    if (VyrObject* old = currentObject.Get()) DisableVR(old);
    currentObject = now ? engine::Ref<VyrObject>(now) : engine::Ref<VyrObject>();
    EnableVR(now);
}

engine::Vector3 VyrVrRig::HandPosition(Hand hand) const { return hands[size_t(hand)]->GetTransform().Position(); }

void VyrVrRig::Update()
{
    if (!device) return;
    device->Update(GetScene().GetTime().unscaledDeltaTime);
    const engine::XrFrame& f = device->Frame();
    writer_.Write(f);
    const engine::Vector3 hp = f.head.position;
    const engine::Quaternion hq = f.head.rotation;
    if (std::isfinite(hp.x + hp.y + hp.z) && std::isfinite(hq.w + hq.x + hq.y + hq.z)) {
        head->GetTransform().SetLocalPosition(hp);
        head->GetTransform().SetLocalRotation(hq);
    }
    for (int h = 0; h < 2; ++h) {
        const engine::XrHandState& s = f.hands[size_t(h)];
        engine::Transform& t = hands[size_t(h)]->GetTransform();
        // A broken reading (NaN from a device) leaves the hand where it was.
        const engine::Vector3 p = s.pose.position;
        const engine::Quaternion q = s.pose.rotation;
        if (std::isfinite(p.x + p.y + p.z) && std::isfinite(q.w + q.x + q.y + q.z)) {
            t.SetLocalPosition(p);
            t.SetLocalRotation(q);
        }
        const engine::Vector3 local = t.LocalPosition();
        handDelta[size_t(h)] = GetTransform().TransformDirection(local - previousHandPos_[size_t(h)]);
        previousHandPos_[size_t(h)] = local;

        const bool grip = s.GripPressed(), trigger = s.TriggerPressed();
        CockpitInteractable* held = handTarget[size_t(h)];
        if (held && (held->Destroyed() || !held->VrEnabled())) HandRelease(Hand(h));
        held = handTarget[size_t(h)];
        if (held) {
            // A two-handed control worked by the fingers lets go when either hand squeezes.
            const bool squeezed = byIndex_[size_t(h)] && held->HandleCount() > 1 && s.grip > 0.7f;
            if ((byIndex_[size_t(h)] ? !trigger : !grip) || squeezed) HandRelease(Hand(h));
        } else if (grip && !gripWas_[size_t(h)]) {
            HandGrab(Hand(h), false);
        } else if (trigger && !triggerWas_[size_t(h)]) {
            HandGrab(Hand(h), true);
        }
        gripWas_[size_t(h)] = grip;
        triggerWas_[size_t(h)] = trigger;
        if (CockpitInteractable* c = handTarget[size_t(h)]) c->MoveHandle(h, t.Position(), t.Rotation());
        CockpitInteractable* c = handTarget[size_t(h)];
        HandGrip* pose = c ? c->GripFor(h) : nullptr;
        handGrip[size_t(h)] = pose ? pose : xrGrip[size_t(h)];
    }
}

void VyrVrRig::HandGrab(Hand hand, bool index)
{
    VyrObject* obj = currentObject.Get();
    if (!obj) return;
    const engine::Vector3 p = HandPosition(hand);
    CockpitInteractable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (CockpitInteractable* c : obj->Object().GetComponentsInChildren<CockpitInteractable>()) {
        if (!c->VrEnabled() || !c->HasFreeHandle() || c->indexSelect != index || !c->Reachable()) continue;
        for (int i = 0; i < c->HandleCount(); ++i) {
            if (c->HandleHolder(i) >= 0) continue;
            const float d = glm::length(c->HandleGripPosition(i) - p);
            if (d <= c->grabRadius && d < bestDistance) {
                best = c;
                bestDistance = d;
            }
        }
    }
    if (!best) return; // a hand closing on nothing stays free
    const engine::Transform& t = hands[size_t(hand)]->GetTransform();
    best->Grab(int(hand), t.Position(), t.Rotation());
    handTarget[size_t(hand)] = best;
    byIndex_[size_t(hand)] = index;
}

void VyrVrRig::HandRelease(Hand hand)
{
    if (CockpitInteractable* c = handTarget[size_t(hand)]) c->Release(int(hand));
    handTarget[size_t(hand)] = nullptr;
    handGrip[size_t(hand)] = xrGrip[size_t(hand)];
}

const engine::XrHandState* VyrVrRig::HandOf(const CockpitInteractable* control) const
{
    if (!device || !control) return nullptr;
    // The right hand is asked first, as it usually holds the stick.
    for (int h : {int(Right), int(Left)})
        if (handTarget[size_t(h)] == control) return &device->Frame().hands[size_t(h)];
    return nullptr;
}

float VyrVrRig::Grip(const CockpitInteractable* c) const
{
    const engine::XrHandState* s = HandOf(c);
    return s ? s->grip : 0.0f;
}
float VyrVrRig::Trigger(const CockpitInteractable* c) const
{
    const engine::XrHandState* s = HandOf(c);
    return s ? s->trigger : 0.0f;
}
bool VyrVrRig::PrimaryButton(const CockpitInteractable* c) const
{
    const engine::XrHandState* s = HandOf(c);
    return s && s->buttonIn;
}
bool VyrVrRig::SecondaryButton(const CockpitInteractable* c) const
{
    const engine::XrHandState* s = HandOf(c);
    return s && s->buttonOut;
}
engine::Vector2 VyrVrRig::Stick(const CockpitInteractable* c) const
{
    const engine::XrHandState* s = HandOf(c);
    return s ? s->stick : engine::Vector2(0.0f);
}

} // namespace vyr
