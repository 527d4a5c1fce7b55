#include "core/Mass.h"

#include "core/VyrObject.h"
#include "core/VyrPart.h"
#include "engine/scene/Debug.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace vyr {

namespace {

engine::Vector3 PositionIn(const engine::Transform& frame, const VyrPart& part)
{
    return frame.InverseTransformPoint(part.GetTransform().TransformPoint(part.MassCentre()));
}

Mass SumIn(const engine::Transform& frame, const std::vector<VyrPart*>& parts, bool empty)
{
    Mass sum;
    for (const VyrPart* p : parts)
        if (p) sum += Mass(empty ? p->EmptyMass() : p->Mass(), PositionIn(frame, *p));
    return sum;
}

} // namespace

Mass::Mass(const VyrPart& part, bool empty) : mass(empty ? part.EmptyMass() : part.Mass()), center(PartPosition(part))
{
}

Mass::Mass(const std::vector<VyrPart*>& parts, bool empty)
{
    for (const VyrPart* p : parts)
        if (p) *this += Mass(*p, empty);
}

Mass operator+(const Mass& a, const Mass& b)
{
    const float total = a.mass + b.mass;
    if (!(total > 0.0f)) return Mass();
    return Mass(total, (a.center * a.mass + b.center * b.mass) / total);
}

Mass operator-(const Mass& a, const Mass& b) { return a + -b; }

engine::Vector3 Mass::PartPosition(const VyrPart& part)
{
    if (part.vyrObject) return PositionIn(part.vyrObject->GetTransform(), part);
    // Not set up yet (a template being authored): the top of its hierarchy.
    const engine::Transform* root = &part.GetTransform();
    while (root->Parent()) root = root->Parent();
    return PositionIn(*root, part);
}

engine::Vector3 Mass::InertiaMoment(const std::vector<VyrPart*>& parts, bool empty)
{
    engine::Vector3 inertia(0.0f);
    for (const VyrPart* part : parts) {
        if (!part) continue;
        const float m = empty ? part->EmptyMass() : part->Mass();
        const engine::Vector3 p = PartPosition(*part);
        inertia.x += m * (p.y * p.y + p.z * p.z);
        inertia.y += m * (p.x * p.x + p.z * p.z);
        inertia.z += m * (p.x * p.x + p.y * p.y);
    }
    return inertia;
}

Mass Mass::ApproximateMass(const std::vector<VyrPart*>& airframes)
{
    Mass sum;
    for (const VyrPart* a : airframes)
        if (a) sum += Mass(a->ApproximateMass(), PartPosition(*a));
    return sum;
}

Mass Mass::AutoMassTarget(float targetEmptyMass, float cogForwardDistance)
{
    return Mass(targetEmptyMass, engine::Vector3(0.0f, 0.0f, cogForwardDistance));
}

bool Mass::ComputeAutoMass(VyrObject& vyrObject, const std::vector<VyrPart*>& airframes, const Mass& target)
{
    const engine::Transform& root = vyrObject.GetTransform();
    const std::string& context = vyrObject.Name();

    // Everything is worked out on the side and written only once it is known to
    // succeed, so that a refused target leaves the template as it was.
    std::vector<VyrPart*> fixedParts;
    for (VyrPart* p : vyrObject.Object().GetComponentsInChildren<VyrPart>())
        if (std::find(airframes.begin(), airframes.end(), p) == airframes.end()) fixedParts.push_back(p);
    std::vector<VyrPart*> sections;
    for (VyrPart* a : airframes)
        if (a) sections.push_back(a);

    const Mass fixed = SumIn(root, fixedParts, true);
    const Mass remaining = target - fixed;
    if (!(target.mass - fixed.mass > 0.0f)) {
        engine::Debug::LogError("Target mass is too small, fixed mass parts already go above that weight !", context);
        return false;
    }

    float approxTotal = 0.0f;
    for (const VyrPart* a : sections) approxTotal += a->ApproximateMass();
    if (!(approxTotal > 0.0f)) {
        engine::Debug::LogError("the airframe sections estimate no mass to distribute", context);
        return false;
    }

    // Scaled masses, in proportion to the estimates, and the fore-aft split about
    // the centre the airframe must have.
    const float t = remaining.center.z;
    std::vector<float> scaled(sections.size());
    std::vector<int> group(sections.size(), 0); // +1 forward, −1 aft, 0 at t
    Mass forwardGroup;
    Mass aftGroup;
    for (size_t i = 0; i < sections.size(); ++i) {
        scaled[i] = remaining.mass / approxTotal * sections[i]->ApproximateMass();
        const engine::Vector3 p = PositionIn(root, *sections[i]);
        if (p.z > t) {
            group[i] = 1;
            forwardGroup += Mass(scaled[i], p);
        } else if (p.z < t) {
            group[i] = -1;
            aftGroup += Mass(scaled[i], p);
        }
    }

    // Both groups are needed to move the centre; each group's centre then lies on its
    // side of t, so the x kg moved forward never exceed what the aft group holds.
    if (!(forwardGroup.mass > 0.0f) || !(aftGroup.mass > 0.0f)) {
        engine::Debug::LogError("Target center of gravity is impossible to reach", context);
        return false;
    }
    const float fz = forwardGroup.center.z;
    const float az = aftGroup.center.z;
    const float x = (forwardGroup.mass * (t - fz) + aftGroup.mass * (t - az)) / (fz - az);
    const float forwardFactor = 1.0f + x / forwardGroup.mass;
    const float aftFactor = 1.0f - x / aftGroup.mass;

    for (size_t i = 0; i < sections.size(); ++i)
        sections[i]->emptyMass = scaled[i] * (group[i] > 0 ? forwardFactor : group[i] < 0 ? aftFactor : 1.0f);
    return true;
}

} // namespace vyr
