#include "weapons/ExplosiveFiller.h"

#include "weapons/Ballistics.h"
#include "weapons/ExplosionFX.h"
#include "weapons/WeaponsLibrary.h"

#include "core/EffectLibrary.h"
#include "core/GameState.h"
#include "core/SoundEvents.h"
#include "core/ObjectBubble.h"
#include "core/VyrLayers.h"
#include "core/VyrModule.h"
#include "core/VyrObject.h"
#include "engine/assets/ErrorReport.h"
#include "engine/assets/JsonReader.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vyr {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kMinCos = 0.1f; // as the rounds' part walk: a grazing piece meets at most 10 × the plate

// Kept between bursts so that a burst allocates nothing once they have grown.
struct Scratch {
    std::vector<engine::Ref<VyrObject>> objects;
    std::vector<engine::RaycastHit> hits;
    std::vector<VyrComplex*> struck; // the complexes whose parts the last burst's pieces went into
};

Scratch& TheScratch()
{
    static Scratch s;
    return s;
}

void ThrowFragment(engine::Scene& scene, const engine::Vector3& pos, const ExplosiveFiller::Fragments& f,
                   ExplosiveFiller::Stats& stats)
{
    engine::Random& random = engine::Random::Shared();
    const engine::Vector3 u = random.OnUnitSphere();
    std::vector<engine::RaycastHit>& hits = TheScratch().hits;
    const int n = engine::Physics::RaycastAll(scene, pos, u, f.range, engine::Layers::Bit(VyrLayers::kVyrComplex), true,
                                              hits);
    ++stats.fragmentsThrown;
    if (n == 0) return;
    ++stats.fragmentHits;
    const float damage = f.diameter * f.diameter / 5.0f;
    float q = ExplosiveFiller::fragmentsVelocity * ExplosiveFiller::fragmentsVelocity;
    for (int i = 0; i < n; ++i) {
        const engine::RaycastHit& hit = hits[size_t(i)];
        VyrModule* module = hit.collider ? hit.collider->Object().GetComponentInParent<VyrModule>() : nullptr;
        if (!module) continue;
        const ModuleMaterial& mat = module->Material();
        const float cosTheta = std::max(engine::Dot(u, -hit.normal), kMinCos);
        const float armour = random.Range(0.8f, 1.2f) * mat.armor / cosTheta;
        const float penetration = f.penetration * q / 1e6f;
        if (!(penetration > armour)) return;
        ++stats.partsPenetrated;
        module->KineticDamage(damage, f.diameter, 0.0f);
        std::vector<VyrComplex*>& struck = TheScratch().struck;
        if (module->complex && std::find(struck.begin(), struck.end(), module->complex) == struck.end())
            struck.push_back(module->complex);
        q *= 1.0f - (armour + random.Range(0.8f, 1.2f) * mat.totalThickness) / penetration;
        if (!(q > 0.0f)) return;
    }
}

} // namespace

Explosive Explosive::Load(const engine::JsonReader& r)
{
    Explosive e;
    r.Read("name", e.name);
    r.Read("tntMultiplier", e.tntMultiplier, engine::FieldRange::Positive(10));
    r.ReportUnknownFields({"name", "tntMultiplier", "source", "notes"});
    return e;
}

int ExplosiveFiller::AmountFragments(float casingMass)
{
    if (!(casingMass > 0.0f)) return 0;
    return int(std::lround(fragmentsAmountRef * std::pow(casingMass / fragmentsMassRef, 0.225f)));
}

float ExplosiveFiller::Diameter(int fragments, float casingMass)
{
    if (fragments <= 0 || !(casingMass > 0.0f)) return 0.0f;
    return std::sqrt(casingMass * totalAreaRef / fragmentsMassRef / float(fragments) / kPi);
}

float ExplosiveFiller::Range(float individualMass)
{
    if (!(individualMass > 0.0f)) return 0.0f;
    return fragmentsRangeRef * std::pow(individualMass / (fragmentsMassRef / fragmentsAmountRef), 0.625f);
}

ExplosiveFiller::Fragments ExplosiveFiller::FragmentsOf(float casingMass)
{
    Fragments f;
    f.count = AmountFragments(casingMass);
    if (f.count <= 0) return {};
    const float each = casingMass / float(f.count);
    f.diameter = Diameter(f.count, casingMass);
    f.range = Range(each);
    f.penetration = Ballistics::ApproximatePenetration(each, fragmentsVelocity, f.diameter);
    return f;
}

float ExplosiveFiller::SoundDelay(float distance, float timeScale)
{
    if (!(timeScale > 0.0f)) return std::numeric_limits<float>::infinity();
    return std::max(distance, 0.0f) / (speedOfSound * timeScale);
}

std::span<VyrComplex* const> ExplosiveFiller::LastStruck() { return TheScratch().struck; }

ExplosiveFiller::Stats& ExplosiveFiller::LastStats()
{
    static Stats s;
    return s;
}

void ExplosiveFiller::Detonate(engine::Scene& scene, const engine::Vector3& pos, float totalMass,
                               engine::Transform* parent) const
{
    Detonate(scene, Tnt(), fx, pos, totalMass - mass, parent);
}

void ExplosiveFiller::Detonate(engine::Scene& scene, float tnt, const std::string& fx, const engine::Vector3& pos,
                               float casingMass, engine::Transform* parent, std::span<const std::string> clips)
{
    Stats& stats = LastStats();
    stats = {};
    TheScratch().struck.clear();
    SoundEvents::Explosion(pos, tnt, clips);
    if (engine::SceneObject* effect = EffectLibrary::Spawn(scene, fx, pos, engine::kIdentityRotation, parent)) {
        if (ExplosionFX* x = effect->GetComponent<ExplosionFX>()) x->Explode(tnt); // removes itself
        else scene.Destroy(effect, ExplosionFX::lifeTime);
    }

    if (tnt > 0.0f) {
        // A snapshot: a blast destroys objects, which leave the list while it is walked.
        std::vector<engine::Ref<VyrObject>>& objects = TheScratch().objects;
        objects.assign(GameState::vyrObjects.begin(), GameState::vyrObjects.end());
        for (const engine::Ref<VyrObject>& o : objects)
            if (VyrObject* obj = o.Get(); obj && &obj->GetScene() == &scene) obj->Explosion(pos, tnt);
        objects.clear();
    }

    const Fragments f = FragmentsOf(casingMass);
    if (f.count == 0) return;
    // Pieces walk the parts of the aircraft they can reach: wake those parts first.
    for (ObjectBubble* b : ObjectBubble::Live())
        if (&b->GetScene() == &scene && engine::Distance(b->Center(), pos) < f.range + b->radius)
            b->ToggleColliders(false);
    for (int i = 0; i < f.count; ++i) ThrowFragment(scene, pos, f, stats);
}

ExplosiveFiller ExplosiveFiller::Load(const engine::JsonReader& r)
{
    ExplosiveFiller f;
    r.Read("mass", f.mass, engine::FieldRange::NonNegative(5000));
    r.Read("fx", f.fx);
    std::string id;
    if (r.Read("explosive", id) && !id.empty()) {
        engine::ErrorReport report;
        if (auto e = WeaponsLibrary::GetExplosive(id, report)) f.explosive = *e;
        else
            for (const engine::ContentError& e : report.Errors())
                engine::Debug::LogError(e.ToString() + "; TNT is used", "ExplosiveFiller");
    }
    r.ReportUnknownFields({"mass", "explosive", "fx"});
    return f;
}

} // namespace vyr
