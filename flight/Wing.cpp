#include "flight/Wing.h"

#include "flight/AirframeHost.h"
#include "flight/ComplexAero.h"
#include "flight/WingSkin.h"

#include "core/Extensions.h"
#include "engine/math/Vector.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <string>

namespace vyr {

namespace {

enum class Place { RootWithChild, Middle, Tip };

Place PlaceOf(const Wing& w)
{
    if (!w.parent && w.child) return Place::RootWithChild;
    if (w.parent && !w.child) return Place::Tip;
    return Place::Middle; // a root alone, or a section with both
}

} // namespace

float Wing::MaxSpd() const
{
    switch (PlaceOf(*this)) {
    case Place::RootWithChild: return AircraftMaxSpeed() * 1.2f;
    case Place::Middle: return AircraftMaxSpeed() * 1.1f;
    case Place::Tip: return AircraftMaxSpeed();
    }
    return AircraftMaxSpeed();
}

float Wing::MaxG() const
{
    switch (PlaceOf(*this)) {
    case Place::RootWithChild: return AircraftMaxG();
    case Place::Middle: return AircraftMaxG() * 1.15f;
    case Place::Tip: return AircraftMaxG() * 1.3f;
    }
    return AircraftMaxG();
}

float Wing::StructureIntegrity() const
{
    const float own = std::max(Integrity(), 0.0f);
    return skin ? own * skin->Integrity() : own;
}

std::unique_ptr<Aero> Wing::CreateAero()
{
    splitAero.reset();
    const std::optional<Quad> quad = CreateQuad();
    if (!quad) return nullptr;
    if (!split) return std::make_unique<ComplexAero>(this, *quad, foil);
    const std::array<Quad, 2> halves = quad->Split(splitFraction);
    splitAero = std::make_unique<ComplexAero>(this, halves[1], foil);
    return std::make_unique<ComplexAero>(this, halves[0], foil);
}

void Wing::CalculateAerofoilStructure()
{
    ShapedAirframe::CalculateAerofoilStructure();
    if (split && aero && splitAero) {
        if (const std::optional<Quad> whole = CreateQuad()) area = whole->Area();
    }
}

void Wing::SetReferences(VyrObject* vyrObj)
{
    const engine::Transform& own = GetTransform();
    parent = own.Parent() ? own.Parent()->Object().GetComponent<Wing>() : nullptr;
    child = nullptr;
    for (engine::Transform* c : own.Children())
        if ((child = c->Object().GetComponent<Wing>())) break;
    // A root searches its own node for the surfaces it carries; the chain learns its root below.
    if (!parent) root = this;

    ShapedAirframe::SetReferences(vyrObj);
    if (!parent) ChainTotals();
}

void Wing::InitializeFirstTime(VyrObject* vyrObj)
{
    ShapedAirframe::InitializeFirstTime(vyrObj);
    if (!(oswald > 0.0f)) {
        engine::Debug::LogError("oswald " + std::to_string(oswald) + " is not above 0; using 0.75", Name());
        oswald = 0.75f;
    }
    if (!(splitFraction >= 0.0f && splitFraction <= 1.0f))
        engine::Debug::LogError("splitFraction " + std::to_string(splitFraction) + " is outside 0…1; the cut is clamped",
                                Name());

    if (!skinMesh.empty()) CreateSkin();
    else CreateHull();
    if (!parent) ChainTotals();

    if (!child && host) {
        const ComplexAero* tip = splitAero ? splitAero.get() : Element(0);
        if (tip) {
            const engine::Vector3 point = tip->quad.TopAeroPos(true) + GetTransform().Right() * tipSpanMargin;
            host->WidenWingSpan(2.0f * RootTransform().InverseTransformPoint(point).x);
        }
    }
}

void Wing::ChainTotals()
{
    const std::vector<Wing*> sections = Object().GetComponentsInChildren<Wing>();
    float sum = 0.0f;
    for (const Wing* s : sections) sum += s->area;
    totalArea = sum;
    for (Wing* s : sections) {
        s->root = this;
        s->foil = foil;
        s->oswald = oswald;
        s->totalArea = totalArea;
        // The elements copied the total when they were built, before the outer sections had
        // their areas: they must see the final one.
        for (int i = 0; i < 2; ++i)
            if (ComplexAero* e = s->Element(i)) e->totalArea = totalArea;
    }
}

void Wing::CreateSkin()
{
    engine::SceneObject* node = Extensions::CreateChild(GetTransform(), Name() + " Skin");
    auto* collider = node->AddComponent<engine::MeshCollider>();
    // A convex hull needs only the points; each triangle entry names one of them.
    std::vector<int> points(skinMesh.size() + (3 - skinMesh.size() % 3) % 3);
    for (size_t i = 0; i < points.size(); ++i) points[i] = int(i % skinMesh.size());
    collider->SetConvex(true);
    collider->SetMesh(skinMesh, std::move(points));

    skin = node->AddComponent<WingSkin>();
    skin->parentWing = this;
    skin->material = material; // until material sets exist, the skin is made of the wing's material
    skin->Initialize(vyrObject);
    for (int i = 0; i < 2; ++i)
        if (ComplexAero* e = Element(i)) e->skin = skin;
}

void Wing::CreateHull()
{
    // The planform of both halves, thickened about the chord plane: the section's outline
    // in the section's frame.
    std::vector<engine::Vector3> points;
    for (int i = 0; i < 2; ++i) {
        const ComplexAero* e = Element(i);
        if (!e) continue;
        const Quad& q = e->quad;
        const engine::Vector3 normal =
            engine::Normalized(engine::Cross(q.LeadingTop(false) - q.LeadingBot(false), q.TrailingBot(false) - q.LeadingBot(false)));
        const float rootHalf = 0.5f * hullThickness * engine::Distance(q.LeadingBot(false), q.TrailingBot(false));
        const float tipHalf = 0.5f * hullThickness * engine::Distance(q.LeadingTop(false), q.TrailingTop(false));
        for (float side : {-1.0f, 1.0f}) {
            points.push_back(q.LeadingBot(false) + normal * side * rootHalf);
            points.push_back(q.TrailingBot(false) + normal * side * rootHalf);
            points.push_back(q.LeadingTop(false) + normal * side * tipHalf);
            points.push_back(q.TrailingTop(false) + normal * side * tipHalf);
        }
    }
    for (const engine::Vector3& p : points)
        if (!engine::IsFinite(p)) return; // a degenerate planform has no outline to give
    if (points.empty()) return;
    engine::SceneObject* node = Extensions::CreateChild(GetTransform(), Name() + " Hull");
    auto* collider = node->AddComponent<engine::MeshCollider>();
    std::vector<int> indices(points.size() + (3 - points.size() % 3) % 3);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = int(i % points.size());
    collider->SetConvex(true);
    collider->SetMesh(std::move(points), std::move(indices));
}

ComplexAero* Wing::Element(int i) const
{
    if (i == 0) return dynamic_cast<ComplexAero*>(aero.get());
    return splitAero.get();
}

void Wing::FixedUpdate()
{
    if (!aero) return;
    alpha = aero->ApplyForces();
    if (splitAero) alpha = splitAero->ApplyForces();
}

void Wing::DeclareFields(engine::FieldList& f)
{
    ShapedAirframe::DeclareFields(f);
    f.Add("split", &Wing::split);
    f.Add("splitFraction", &Wing::splitFraction, engine::FieldRange::Fraction());
    f.Add("oswald", &Wing::oswald, engine::FieldRange::Positive(1));
    f.Add("skinMesh", &Wing::skinMesh, engine::FieldRange::Signed(1000).Elements(256));
}

} // namespace vyr
