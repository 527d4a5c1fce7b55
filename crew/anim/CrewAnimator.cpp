#include "crew/anim/CrewAnimator.h"

#include "camera/PlayerCamera.h"
#include "camera/SubCam.h"
#include "core/Features.h"
#include "core/GameState.h"
#include "core/ObjectData.h"
#include "core/VyrObject.h"
#include "crew/BasicSeat.h"
#include "crew/CrewBody.h"
#include "crew/CrewMember.h"
#include "crew/CrewSeat.h"
#include "crew/FootRest.h"
#include "crew/HandGrip.h"
#include "crew/anim/CrewHand.h"
#include "player/PlayerManager.h"
#include "vr/VyrVrRig.h"

#include "engine/anim/HumanoidAnimator.h"
#include "engine/anim/PoseAnimator.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/store/SettingsStore.h"

#include <vector>

namespace vyr {

namespace {

bool InVr() { return GameState::device == GameState::Device::VR; }

bool CameraInFirstPerson()
{
    return PlayerCamera::subCam && PlayerCamera::subCam->pos == SubCam::CamPosition::FirstPerson;
}

const engine::Transform* RootOf(const engine::Transform& t)
{
    const engine::Transform* r = &t;
    while (r->Parent()) r = r->Parent();
    return r;
}

} // namespace

CrewAnimator* CrewAnimator::Animate(CrewMember& crew, const CrewBody& body)
{
    if (!body.root || !body.animator) return nullptr;
    engine::Transform& root = body.root->GetTransform();
    const std::pair<engine::SceneObject*, engine::PoseAnimator*> hands[2] = {{body.rightHand, body.rightFingers},
                                                                            {body.leftHand, body.leftFingers}};
    for (int i = 0; i < 2; ++i)
        if (engine::SceneObject* marker = hands[i].first) {
            auto* h = marker->AddComponent<CrewHand>();
            h->rightHand = i == 0;
            h->SetFingerAnimator(hands[i].second);
        }
    // Idle hands go where the seated pose holds them, turned as it turns them.
    engine::SceneObject* rest = body.root->GetScene().CreateObject("Resting Grip", &root);
    auto* restingGrip = rest->AddComponent<HandGrip>();
    if (body.rightHand && body.leftHand) {
        const engine::Transform& r = body.rightHand->GetTransform();
        const engine::Transform& l = body.leftHand->GetTransform();
        const engine::Vector3 mid = (r.LocalPosition() + l.LocalPosition()) * 0.5f;
        rest->GetTransform().SetLocalPosition(mid);
        restingGrip->rightPosOffset = r.LocalPosition() - mid;
        restingGrip->leftPosOffset = l.LocalPosition() - mid;
        restingGrip->rightEulerOffset = engine::EulerAngles(r.LocalRotation());
        restingGrip->leftEulerOffset = engine::EulerAngles(l.LocalRotation());
    }
    auto* a = body.root->AddComponent<CrewAnimator>();
    a->crew = &crew;
    a->meshRend = body.renderer;
    a->defaultModel = body.fullMesh;
    a->headLessModel = body.headLessMesh;
    a->restingGrip = restingGrip;
    return a;
}

void CrewAnimator::Install()
{
    animateCrewBody = [](CrewMember& crew, const CrewBody& body) { Animate(crew, body); };
}

void CrewAnimator::ReadSettings(const engine::SettingsStore& store)
{
    const int v = store.GetInt("FirstPersonModel", 1);
    if (v != 0 && v != 1)
        engine::Debug::LogWarning("stored \"FirstPersonModel\" is " + std::to_string(v) + ", not 0 or 1: the body is drawn",
                                  "Settings");
    firstPersonModel = v != 0;
}

void CrewAnimator::Awake()
{
    if (!crew) crew = Object().GetComponentInParent<CrewMember>();
    if (!animator) animator = Object().GetComponent<engine::HumanoidAnimator>();
    if (!meshRend) meshRend = Object().GetComponentInChildren<engine::MeshRenderer>(true);
    for (CrewHand* h : Object().GetComponentsInChildren<CrewHand>(true)) {
        if (h->rightHand && !rightHand) rightHand = h;
        else if (!leftHand) leftHand = h;
    }
    const engine::Transform& own = GetTransform();
    for (FootRest* f : Object().GetComponentsInChildren<FootRest>(true)) {
        if (f == nullptr) continue;
        const float x = own.InverseTransformPoint(f->GetTransform().Position()).x;
        if (x > 0.0f && !standingRightFoot) standingRightFoot = f;
        else if (x <= 0.0f && !standingLeftFoot) standingLeftFoot = f;
    }
    if (animator) {
        leaningId_ = animator->ParameterId("Leaning");
        animator->SetIKPass([this] { OnIkPass(); });
    }
    if (const engine::SettingsStore* store = Features::Store()) ReadSettings(*store);
    ApplyModel();
}

BasicSeat* CrewAnimator::CurrentSeat() const { return crew ? static_cast<BasicSeat*>(crew->Seat()) : nullptr; }

void CrewAnimator::Update()
{
    ApplyModel();
    const engine::Time& time = GetScene().GetTime();
    if (time.timeScale != 0.0f) PlaceBody(time.deltaTime);
}

void CrewAnimator::PlaceBody(float dt)
{
    const BasicSeat* seat = CurrentSeat();
    if (!crew || !seat) return;
    const bool player = crew->IsPlayer();
    const bool vrPlayer = player && InVr() && VyrVrRig::instance && VyrVrRig::instance->head;

    engine::Vector3 head = vrPlayer ? VyrVrRig::instance->head->GetTransform().Position() : seat->HeadPosition(player);
    // The sway: only crew on the player's own aircraft feel it, and never the VR player (his
    // head is his own).
    if (!vrPlayer && crew->data && crew->vyrObject && crew->vyrObject == PlayerManager::player.vyrObj) {
        const engine::Vector3 v = SwayTarget(crew->data->acceleration(), engine::Physics::Gravity().y,
                                             crew->data->GetTransform().Rotation());
        accelerationCompensation = Compensate(accelerationCompensation, v, dt);
        head += (v - accelerationCompensation) * swayScale;
    }

    const engine::Transform& seatFrame = seat->SeatTransform();
    const engine::Vector3 seatPos = seat->SeatPosition();
    engine::Vector3 upHint = seatFrame.Forward() * 2.0f;
    if (vrPlayer) upHint += VyrVrRig::instance->head->GetTransform().Forward();

    engine::Transform& body = GetTransform();
    body.SetRotation(BodyRotation(head, seatPos, upHint));
    const engine::Transform* parent = body.Parent();
    const engine::Vector3 goal = (parent ? parent->InverseTransformPoint(head) : head) + engine::kDown * headDrop;
    body.SetLocalPosition(engine::SmoothDamp(body.LocalPosition(), goal, vel, smoothTime, headMoveSpeed, dt));
}

HandGrip* CrewAnimator::UsableGrip(HandGrip* grip) const
{
    // A grip gone with a part torn off (or never set) sends the hand to rest.
    if (!grip || grip->Object().Destroyed() || RootOf(grip->GetTransform()) != RootOf(GetTransform())) return restingGrip;
    return grip;
}

void CrewAnimator::OnIkPass()
{
    engine::HumanoidAnimator* a = animator;
    BasicSeat* seat = CurrentSeat();
    if (!a || !crew || !seat || !crew->complex || crew->seats.empty() || !crew->seats.front()) return;
    const float dt = GetScene().GetTime().deltaTime;

    // Lean.
    if (leaningId_ >= 0) a->SetFloat(leaningId_, Leaning(engine::Distance(GetTransform().Position(), seat->SeatPosition())));

    // Arms.
    HandGrip* right = seat->CurrentGrip(true);
    HandGrip* left = seat->CurrentGrip(false);
    if (crew->IsPlayer() && InVr() && VyrVrRig::instance) {
        right = VyrVrRig::instance->handGrip[VyrVrRig::Right];
        left = VyrVrRig::instance->handGrip[VyrVrRig::Left];
    }
    right = UsableGrip(right);
    left = UsableGrip(left);
    if (right && rightHand) rightHand->SetHandPose(*a, *right, dt);
    if (left && leftHand) leftHand->SetHandPose(*a, *left, dt);

    // Legs.
    FootRest* rightFoot = seat->rightFootRest ? seat->rightFootRest : standingRightFoot;
    FootRest* leftFoot = seat->leftFootRest ? seat->leftFootRest : standingLeftFoot;
    if (rightFoot) rightFoot->SetFootPose(*a, engine::AvatarIKGoal::RightFoot);
    if (leftFoot) leftFoot->SetFootPose(*a, engine::AvatarIKGoal::LeftFoot);

    // Head.
    const engine::Transform& body = GetTransform();
    const engine::Vector3 look = HeadLook(seat->headLookDirection, seat->SeatTransform().Forward(), body.Rotation(), crew->ripped);
    crew->headLookAt = body.Position() + look;
    a->SetLookAtPosition(crew->headLookAt);
    a->SetLookAtWeight(1.0f);
}

void CrewAnimator::ApplyModel()
{
    const bool player = crew && crew->IsPlayer();
    const Model m = ChooseModel(player, InVr() || CameraInFirstPerson(), firstPersonModel);
    disabled = m.hidden;
    noHead = m.noHead;
    if (!meshRend) return;
    if (!defaultModel) defaultModel = meshRend->mesh;
    meshRend->SetEnabled(!disabled);
    const std::shared_ptr<engine::Mesh>& wanted = noHead && headLessModel ? headLessModel : defaultModel;
    if (wanted && meshRend->mesh != wanted) meshRend->mesh = wanted;
}

} // namespace vyr
