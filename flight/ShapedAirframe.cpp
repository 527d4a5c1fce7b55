#include "flight/ShapedAirframe.h"

#include "flight/FlightModel.h"

#include "core/Mathv.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace vyr {

using engine::Vector3;

void ShapedAirframe::CalculateAerofoilStructure()
{
    engine::Transform& own = GetTransform();
    shapeTr = &FlightModel::AirfoilShapeTransform(own, shapeTr);
    const engine::Transform& root = RootTransform();
    vertical = std::fabs(root.InverseTransformDirection(shapeTr->Right()).y) > verticalThreshold;

    const float side = vertical ? 1.0f : Mathv::SignNoZero(root.InverseTransformPoint(shapeTr->Position()).x + sideOffset);
    left = side;
    const Vector3 scale = shapeTr->LocalScale();
    shapeTr->SetLocalScale({side * std::fabs(scale.x), 1.0f, scale.z});

    VyrAirframe::CalculateAerofoilStructure();
}

std::optional<Quad> ShapedAirframe::CreateQuad()
{
    if (!shapeTr) return std::nullopt;
    const Vector3 p = shapeTr->LocalPosition();
    const engine::Quaternion rotation = shapeTr->LocalRotation();
    const Vector3 f = engine::Forward(rotation);
    const Vector3 r = engine::Right(rotation);
    const float sx = shapeTr->LocalScale().x;
    const float sz = shapeTr->LocalScale().z;
    const float w = std::fmax(tipWidth, 0.0f) * 0.01f;

    // tan of the sweep itself, not |sx| / tan(90° − angle), which divides by tan 90° when unswept.
    const float sweep = std::fabs(angle) < maxAngle ? std::tan(angle * engine::Deg2Rad) : 0.0f;
    const Vector3 rootCentre = p - r * (sx * 0.5f);
    const Vector3 tipCentre = rootCentre + r * sx + f * (std::fabs(sx) * sweep);
    const Vector3 lb = rootCentre + f * (0.25f * sz);
    const Vector3 tb = rootCentre - f * (0.75f * sz);
    const Vector3 lt = tipCentre + f * (0.25f * sz * w);
    const Vector3 tt = tipCentre - f * (0.75f * sz * w);
    return Quad(&GetTransform(), lt, lb, tt, tb);
}

void ShapedAirframe::InitializeFirstTime(VyrObject* vyrObj)
{
    VyrAirframe::InitializeFirstTime(vyrObj);
    if (!(std::fabs(angle) < maxAngle))
        engine::Debug::LogError("angle " + std::to_string(angle) + " is not within ±80 degrees; the outline is built unswept",
                                Name());
    if (!(tipWidth >= 0.0f))
        engine::Debug::LogError("tipWidth " + std::to_string(tipWidth) + " is negative; the tip is built as a point", Name());
}

void ShapedAirframe::DeclareFields(engine::FieldList& f)
{
    VyrAirframe::DeclareFields(f);
    f.Add("angle", &ShapedAirframe::angle, engine::FieldRange::Signed(80));
    f.Add("tipWidth", &ShapedAirframe::tipWidth, engine::FieldRange::NonNegative(1000));
}

} // namespace vyr
