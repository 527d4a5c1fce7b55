#include "crew/HandGrip.h"

#include "engine/assets/FieldRange.h"
#include "engine/math/Rotation.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace vyr {

engine::Quaternion HandGrip::Axes() const
{
    const engine::Transform& t = GetTransform();
    if (!fixedRotation) return t.Rotation();
    const engine::Transform* root = &t;
    while (root->Parent()) root = root->Parent();
    return root->Rotation();
}

HandGrip::Pose HandGrip::Target(bool right) const
{
    const engine::Quaternion axes = Axes();
    Pose p;
    p.position = GetTransform().Position() + axes * (right ? rightPosOffset : leftPosOffset);
    p.rotation = axes * engine::Euler(right ? rightEulerOffset : leftEulerOffset);
    return p;
}

engine::Vector3 HandGrip::Hint(bool right) const
{
    return GetTransform().Position() + Axes() * (right ? rightHintPos : leftHintPos);
}

void HandGrip::DeclareFields(engine::FieldList& f)
{
    f.Add("rightPosOffset", &HandGrip::rightPosOffset, engine::FieldRange::Signed(2));
    f.Add("rightEulerOffset", &HandGrip::rightEulerOffset, engine::FieldRange::Signed(360));
    f.Add("leftPosOffset", &HandGrip::leftPosOffset, engine::FieldRange::Signed(2));
    f.Add("leftEulerOffset", &HandGrip::leftEulerOffset, engine::FieldRange::Signed(360));
    f.Add("rightHintPos", &HandGrip::rightHintPos, engine::FieldRange::Signed(3));
    f.Add("leftHintPos", &HandGrip::leftHintPos, engine::FieldRange::Signed(3));
    f.Add("fixedRotation", &HandGrip::fixedRotation);
    f.Add("grip", &HandGrip::grip, engine::FieldRange::Fraction());
    f.Add("trigger", &HandGrip::trigger, engine::FieldRange::Fraction());
    f.Add("thumbDown", &HandGrip::thumbDown, engine::FieldRange::Fraction());
    f.Add("thumbIn", &HandGrip::thumbIn, engine::FieldRange::Fraction());
}

} // namespace vyr
