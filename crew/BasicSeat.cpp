#include "crew/BasicSeat.h"

#include "core/VyrObject.h"
#include "crew/CrewMember.h"
#include "crew/FootRest.h"
#include "crew/HandGrip.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace vyr {

namespace {

const engine::Transform* RootOf(const engine::Transform& t)
{
    const engine::Transform* r = &t;
    while (r->Parent()) r = r->Parent();
    return r;
}

} // namespace

void BasicSeat::InitializeFirstTime(VyrObject* vyrObj)
{
    VyrComponent::InitializeFirstTime(vyrObj);
    defaultRightHand = rightHandGrip;
    defaultLeftHand = leftHandGrip;
    defaultEye_ = defaultPOV;
    zoomedEye_ = zoomedPOV;
    seatPoint_ = seatPoint;
    rightGrip_ = rightHandGrip;
    leftGrip_ = leftHandGrip;
}

const engine::Transform& BasicSeat::SeatTransform() const
{
    const engine::SceneObject* point = Initialized() ? seatPoint_.Get() : seatPoint;
    if (point && SameRoot(point->GetTransform(), GetTransform())) return point->GetTransform();
    return GetTransform();
}

engine::Vector3 BasicSeat::SeatPosition() const { return SeatTransform().Position(); }

void BasicSeat::NewGrips(HandGrip* right, HandGrip* left)
{
    rightHandGrip = right;
    leftHandGrip = left;
    rightGrip_ = right;
    leftGrip_ = left;
}

HandGrip* BasicSeat::CurrentGrip(bool right) const
{
    HandGrip* raw = right ? rightHandGrip : leftHandGrip;
    const engine::Ref<HandGrip>& watched = right ? rightGrip_ : leftGrip_;
    // Set by hand around NewGrips (tests, before initialization): taken as it is.
    return watched.Is(raw) ? watched.Get() : raw;
}

engine::SceneObject* BasicSeat::EyeObject(bool player) const
{
    engine::SceneObject* def = Initialized() ? defaultEye_.Get() : defaultPOV;
    engine::SceneObject* zoom = Initialized() ? zoomedEye_.Get() : zoomedPOV;
    if (player && cameraView.zoomed && zoom) return zoom;
    return def;
}

engine::Vector3 BasicSeat::EyePoint(const engine::SceneObject* eye) const
{
    const engine::Transform& own = GetTransform();
    if (eye && SameRoot(eye->GetTransform(), own)) return eye->GetTransform().Position();
    const engine::Vector3 up = vyrObject && vyrObject->tr ? vyrObject->tr->Up() : RootOf(own)->Up();
    return own.Position() + up * fallbackEyeHeight;
}

bool BasicSeat::SameRoot(const engine::Transform& a, const engine::Transform& b) { return RootOf(a) == RootOf(b); }

engine::Vector3 BasicSeat::HeadPosition(bool player) const { return EyePoint(EyeObject(player)); }

void BasicSeat::PlayerUpdate(CrewMember& crew)
{
    headLookDirection = crew.Interface() == SeatInterface::Gunner ? cameraView.aimingDirection : cameraView.forward;
}

void BasicSeat::PlayerFixed(CrewMember& /*crew*/) {}

void BasicSeat::AiUpdate(CrewMember& /*crew*/)
{
    const engine::SceneObject* eye = EyeObject(false);
    headLookDirection = eye ? eye->GetTransform().Forward() : GetTransform().Forward();
}

void BasicSeat::AiFixed(CrewMember& /*crew*/) {}

void BasicSeat::DeclareFields(engine::FieldList& f)
{
    VyrComponent::DeclareFields(f);
    f.Add("externalViewPoint", &BasicSeat::externalViewPoint, engine::FieldRange::Signed(1000));
    f.Add("audioCockpitRatio", &BasicSeat::audioCockpitRatio, engine::FieldRange::Fraction());
    f.Add("defaultPOV", &BasicSeat::defaultPOV);
    f.Add("zoomedPOV", &BasicSeat::zoomedPOV);
    f.Add("rightHandGrip", &BasicSeat::rightHandGrip);
    f.Add("leftHandGrip", &BasicSeat::leftHandGrip);
    f.Add("rightFootRest", &BasicSeat::rightFootRest);
    f.Add("leftFootRest", &BasicSeat::leftFootRest);
    f.Add("seatPoint", &BasicSeat::seatPoint);
}

} // namespace vyr
