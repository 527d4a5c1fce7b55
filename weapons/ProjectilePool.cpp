#include "weapons/ProjectilePool.h"

#include "weapons/AmmunitionPreset.h"
#include "weapons/Ballistics.h"
#include "weapons/ExplosiveFiller.h"
#include "weapons/Tracer.h"

#include "core/CombatRecord.h"
#include "core/ObjectBubble.h"
#include "core/ObjectData.h"
#include "core/VyrComplex.h"
#include "core/VyrLayers.h"
#include "core/VyrModule.h"
#include "core/VyrSimple.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace vyr {

namespace {

constexpr const char* kPoolName = "Projectiles";
constexpr float kMaxPassSpread = 5.0f;      // degrees: deflection of a round that lost all its energy
constexpr float kRicochetSpread = 7.0f;     // degrees
constexpr float kRicochetSpeedShare = 0.4f; // × sin θ
constexpr float kMinCos = 0.1f;             // effective armour at most 10 × the plate

} // namespace

const ProjectileProperties& ProjectilePool::Round::Properties() const { return ammo->bullets[size_t(bullet)]; }

ProjectilePool& ProjectilePool::Of(engine::Scene& scene)
{
    if (engine::SceneObject* o = scene.Find(kPoolName))
        if (auto* pool = o->GetComponent<ProjectilePool>()) return *pool;
    engine::SceneObject* o = scene.CreateObject(kPoolName);
    auto* pool = o->AddComponent<ProjectilePool>();
    o->AddComponent<Tracer>()->pool = pool;
    return *pool;
}

void ProjectilePool::Awake()
{
    rounds_.resize(capacity);
    bubbles_.reserve(256);
    cells_.reserve(256 * 8);
    hits_.reserve(64);
    burstHit_.reserve(64);
}

void ProjectilePool::Retain(const std::shared_ptr<const AmmunitionPreset>& ammo)
{
    if (ammo && std::find(retained_.begin(), retained_.end(), ammo) == retained_.end()) retained_.push_back(ammo);
}

void ProjectilePool::SetTerrainSource(ObjectData* source)
{
    if (!terrain_.Get()) terrain_ = source;
}

float ProjectilePool::Terrain(const engine::Vector3& p) const
{
    const ObjectData* t = terrain_.Get();
    return t ? t->TerrainHeight(p) : 0.0f;
}

engine::Vector3 ProjectilePool::Origin() const { return GetTransform().Position(); }

bool ProjectilePool::Launch(const AmmunitionPreset& ammo, int bullet, const engine::Vector3& position,
                            const engine::Vector3& carrierVelocity, const engine::Vector3& muzzleVelocity, float delay,
                            const ObjectBubble* ignore, float fuzeTime, VyrObject* shooter)
{
    if (rounds_.empty()) Awake(); // a pool used before its first frame
    if (count_ >= capacity) {
        ++stats_.dropped;
        return false;
    }
    const float dt = GetScene().GetTime().fixedDeltaTime;
    delay = engine::Clamp(delay, 0.0f, dt);
    Round& r = rounds_[size_t(count_++)];
    r = Round{};
    r.ammo = &ammo;
    r.bullet = bullet;
    r.ignore = ignore;
    r.shooter = shooter;
    const ProjectileProperties& p = r.Properties();
    // It left the muzzle `delay` before the step ends, where the gun was by then.
    const engine::Vector3 muzzle = position + carrierVelocity * (dt - delay);
    Reinitialize(r, muzzle, carrierVelocity + muzzleVelocity, p.tracer);
    r.position = position;
    // The pool steps after the guns: this step takes the round to where it is `delay` after firing.
    r.age = delay - dt;
    r.counter = r.age;
    r.lifetime = p.Lifetime();
    const double now = GetScene().GetTime().fixedTime;
    engine::Random& random = engine::Random::Shared();
    if (p.fuze > 0.0f) r.detonationTime = now + double(p.fuze * random.Range(0.98f, 1.02f));
    if (fuzeTime > 0.0f) r.detonationTime = now + double(fuzeTime * random.Range(0.98f, 1.02f));
    ++stats_.launched;
    return true;
}

void ProjectilePool::Reinitialize(Round& r, const engine::Vector3& position, const engine::Vector3& velocity, bool tracer)
{
    const float speed = engine::Magnitude(velocity);
    r.initPos = position - Origin();
    r.initSpeed = speed;
    r.initDir = speed > 0.0f ? velocity / speed : engine::kForward;
    r.k = r.Properties().DragCoeff();
    r.path = Ballistics::Constants(speed, r.k);
    r.age = 0.0f;
    r.tracerDir = tracer ? r.initDir : engine::Vector3(0.0f);
    r.position = position;
}

uint64_t ProjectilePool::KeyOf(const engine::Vector3& p)
{
    auto cell = [](float v) { return uint64_t(int64_t(std::floor(v / cellSize)) & 0x1FFFFF); };
    return (cell(p.x) << 42) | (cell(p.y) << 21) | cell(p.z);
}

void ProjectilePool::BuildGrid(float dt)
{
    bubbles_.clear();
    cells_.clear();
    const engine::Scene* scene = &GetScene();
    for (ObjectBubble* b : ObjectBubble::Live()) {
        if (&b->GetScene() != scene || !b->vyrObject) continue;
        const engine::Rigidbody* body = b->rb;
        bubbles_.push_back({b, b->Center(), body ? body->Velocity() : engine::Vector3(0.0f), b->radius});
    }
    // Each bubble stands in every cell that a round ending its step there could reach it from,
    // with a second step's reach so that rounds about to enter wake the colliders first.
    const float reach = 2.0f * maxRoundSpeed * dt;
    for (int i = 0; i < int(bubbles_.size()); ++i) {
        const BubbleState& b = bubbles_[size_t(i)];
        const float extent = b.radius + reach + engine::Magnitude(b.velocity) * dt * 2.0f;
        const engine::Vector3 lo = b.center - engine::Vector3(extent), hi = b.center + engine::Vector3(extent);
        for (float x = std::floor(lo.x / cellSize); x <= std::floor(hi.x / cellSize); x += 1.0f)
            for (float y = std::floor(lo.y / cellSize); y <= std::floor(hi.y / cellSize); y += 1.0f)
                for (float z = std::floor(lo.z / cellSize); z <= std::floor(hi.z / cellSize); z += 1.0f)
                    cells_.push_back({KeyOf(engine::Vector3(x, y, z) * cellSize + engine::Vector3(0.5f * cellSize)), i});
    }
    std::sort(cells_.begin(), cells_.end());
}

void ProjectilePool::FixedUpdate()
{
    if (count_ == 0) return;
    const float dt = GetScene().GetTime().fixedDeltaTime;
    gravity_ = engine::Physics::Gravity();
    origin_ = Origin();
    BuildGrid(dt);
    for (int i = 0; i < count_;) {
        Round& r = rounds_[size_t(i)];
        r.counter += dt;
        r.age += dt;
        ++stats_.roundSteps;
        if (r.counter <= r.lifetime && StepRound(r, dt)) {
            ++i;
        } else {
            r = rounds_[size_t(--count_)];
        }
    }
}

bool ProjectilePool::StepRound(Round& r, float dt)
{
    // The closed form with the step's gravity (one log per round-step).
    float along = 0.0f, fall = 0.0f;
    Ballistics::PathTerms(r.path, std::max(r.age, 0.0f), along, fall);
    const engine::Vector3 newPos = origin_ + r.initPos + r.initDir * along + gravity_ * fall;

    if (newPos.y < 0.0f) {
        ++stats_.waterHits;
        const engine::Vector3 at(newPos.x, 0.0f, newPos.z);
        const ProjectileProperties& p = r.Properties();
        if (p.explosive)
            Detonate(r, at, nullptr);
        else
            r.ammo->bulletHits.CreateHit(GetScene(), "Water", at, engine::kIdentityRotation);
        return false;
    }
    if (newPos.y < groundCeiling) {
        const float h = Terrain(newPos);
        if (newPos.y < h) return HitGround(r, engine::Vector3(newPos.x, h, newPos.z));
        if (VyrSimple::LiveCount() > 0 && newPos.y - h < groundObjectsHeight) {
            bool ended = false;
            if (HitGroundObject(r, newPos, ended)) return !ended;
        }
    }
    if (!cells_.empty() && !CheckBubbles(r, newPos, dt)) return false;
    if (r.age == 0.0f) return true; // walked through parts and set off again from there
    r.position = newPos;
    if (r.detonationTime != 0.0 && GetScene().GetTime().fixedTime > r.detonationTime) {
        Detonate(r, newPos, nullptr);
        return false;
    }
    return true;
}

bool ProjectilePool::CheckBubbles(Round& r, const engine::Vector3& newPos, float dt)
{
    const Cell probe{KeyOf(newPos), -1};
    auto it = std::lower_bound(cells_.begin(), cells_.end(), probe);
    for (; it != cells_.end() && it->key == probe.key; ++it) {
        const BubbleState& b = bubbles_[size_t(it->bubble)];
        if (b.bubble == r.ignore || b.bubble == r.walked) continue;
        // The segment of this step, relative to the aircraft (which moves by velocity × dt in it).
        const engine::Vector3 a = r.position - b.center;
        const engine::Vector3 d = (newPos - r.position) - b.velocity * dt;
        const float dd = engine::Dot(d, d);
        const float s = dd > 0.0f ? engine::Clamp01(-engine::Dot(a, d) / dd) : 0.0f;
        const float sqrMiss = engine::SqrMagnitude(a + d * s);
        const float wake = b.radius + 2.0f * std::sqrt(dd);
        if (sqrMiss > wake * wake) continue;
        ++stats_.bubbleWakes;
        b.bubble->ToggleColliders(false);
        if (sqrMiss > b.radius * b.radius) continue;
        ++stats_.walks; // colliders ready for the next step
        if (!WalkParts(r, b, d / dt)) return false;
        r.walked = b.bubble;
        return true;
    }
    return true;
}

bool ProjectilePool::WalkParts(Round& r, const BubbleState& b, const engine::Vector3& relative)
{
    const float speed = engine::Magnitude(relative);
    if (speed <= 0.0f) return true;
    const engine::Vector3 dir = relative / speed;
    const float range = 2.0f * b.radius + speed * GetScene().GetTime().fixedDeltaTime;
    const int n = engine::Physics::RaycastAll(GetScene(), r.position, dir, range,
                                              engine::Layers::Bit(VyrLayers::kVyrComplex), true, hits_);
    if (n == 0) return true;
    const ProjectileProperties& p = r.Properties();
    ++stats_.aircraftHits;
    CombatRecord::Hit(r.shooter.Get(), *b.bubble->vyrObject, GetScene().GetTime().time);
    engine::Transform* parent = &hits_[0].collider->GetTransform();
    if (p.explosive) {
        Detonate(r, hits_[0].point, parent);
        return false;
    }
    r.ammo->bulletHits.AircraftHit(GetScene(), p.incendiary, hits_[0].point, hits_[0].normal, parent);
    const float q0 = speed * speed;
    float q = q0;
    for (int i = 0; i < n; ++i) {
        const engine::RaycastHit hit = hits_[size_t(i)];
        VyrModule* module = hit.collider ? hit.collider->Object().GetComponentInParent<VyrModule>() : nullptr;
        if (!TryPenPart(r, module, hit, dir, q)) {
            if (q > 0.0f) return Ricochet(r, hit.point, hit.normal, dir, std::sqrt(q), b.velocity);
            return false;
        }
    }
    // Through every part: on along the line, deflected as it lost energy.
    const engine::Quaternion spread =
        Ballistics::Spread(engine::LookRotation(dir), engine::Lerp(kMaxPassSpread, 0.0f, q / q0));
    Reinitialize(r, r.position, b.velocity + engine::Forward(spread) * std::sqrt(q), false);
    return true;
}

bool ProjectilePool::TryPenPart(Round& r, VyrModule* module, const engine::RaycastHit& hit, const engine::Vector3& dir,
                                float& q)
{
    if (!module) return true;
    const ProjectileProperties& p = r.Properties();
    const ModuleMaterial& mat = module->Material();
    engine::Random& random = engine::Random::Shared();
    const float cosTheta = std::max(engine::Dot(dir, -hit.normal), kMinCos);
    const float armour = random.Range(0.8f, 1.2f) * mat.armor / cosTheta;
    const float penetration = p.basePenetration * q / (p.baseVelocity * p.baseVelocity);
    if (!(penetration > armour)) return false; // q stays: the caller tries a ricochet
    ++stats_.partsPenetrated;
    module->KineticDamage(p.diameter * p.diameter / 30.0f, p.diameter, p.FireChance());
    q *= 1.0f - (armour + random.Range(0.8f, 1.2f) * mat.totalThickness) / penetration;
    if (q > 0.0f) return true;
    q = 0.0f;
    return false;
}

bool ProjectilePool::Ricochet(Round& r, const engine::Vector3& point, const engine::Vector3& normal,
                              const engine::Vector3& dir, float speed, const engine::Vector3& carrier)
{
    const float cosTheta = engine::Clamp(engine::Dot(dir, -normal), -1.0f, 1.0f);
    const float theta = std::acos(cosTheta) * 57.29578f;
    const float chance = engine::Clamp01((theta - noRicochetAlpha) / (ricochetAlpha - noRicochetAlpha));
    if (!(chance > engine::Random::Shared().Range(0.0f, 1.0f))) return false;
    ++stats_.ricochets;
    const engine::Vector3 reflected = dir - normal * (2.0f * engine::Dot(dir, normal));
    const engine::Quaternion spread = Ballistics::Spread(engine::LookRotation(reflected), kRicochetSpread);
    const float sinTheta = std::sin(theta / 57.29578f);
    Reinitialize(r, point, carrier + engine::Forward(spread) * (speed * kRicochetSpeedShare * sinTheta), true);
    return true;
}

bool ProjectilePool::HitGroundObject(Round& r, const engine::Vector3& newPos, bool& ended)
{
    const engine::Vector3 step = newPos - r.position;
    const float length = engine::Magnitude(step);
    if (!(length > 0.0f)) return false;
    const engine::Vector3 dir = step / length;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(GetScene(), r.position, dir, length, engine::Layers::Bit(VyrLayers::kDefault), false,
                                  hit) ||
        !hit.collider)
        return false;
    ++stats_.groundObjectHits;
    const ProjectileProperties& p = r.Properties();
    const engine::Vector3 v = Ballistics::Velocity(r.initDir, r.initSpeed, r.k, r.age);
    if (VyrSimple* target = hit.collider->Object().GetComponentInParent<VyrSimple>(); target && target->bulletAffected)
        target->BulletDamage(0.5f * p.mass * engine::SqrMagnitude(v));
    ended = true;
    if (p.explosive) {
        Detonate(r, hit.point, nullptr);
        return true;
    }
    r.ammo->bulletHits.CreateHit(GetScene(), "Wood", hit.point, engine::LookRotation(hit.normal));
    const float speed = engine::Magnitude(v);
    if (speed > 0.0f && Ricochet(r, hit.point + hit.normal * 0.05f, hit.normal, v / speed, speed, engine::Vector3(0.0f)))
        ended = false;
    return true;
}

bool ProjectilePool::HitGround(Round& r, const engine::Vector3& point)
{
    ++stats_.groundHits;
    const ProjectileProperties& p = r.Properties();
    if (p.explosive) {
        Detonate(r, point, nullptr);
        return false;
    }
    const engine::Vector3 v = Ballistics::Velocity(r.initDir, r.initSpeed, r.k, r.age);
    r.ammo->bulletHits.CreateHit(GetScene(), "Mud", point, engine::LookRotation(engine::kUp));
    const float speed = engine::Magnitude(v);
    if (speed <= 0.0f) return false;
    // The height look-up gives no slope: the ground counts as level.
    return Ricochet(r, point + engine::kUp * 0.05f, engine::kUp, v / speed, speed, engine::Vector3(0.0f));
}

void ProjectilePool::Detonate(const Round& r, const engine::Vector3& point, engine::Transform* parent)
{
    ++stats_.bursts;
    const ProjectileProperties& p = r.Properties();
    const BulletHits& hits = r.ammo->bulletHits;
    // Aircraft near enough for the blast to matter take the burst as a hit of the shooter,
    // and so do those its fragments went into (a big shell's pieces reach much farther
    // than its blast): once each.
    const float reach2 = 2000.0f * p.fillerTnt;
    const double now = GetScene().GetTime().time;
    burstHit_.clear();
    for (const BubbleState& b : bubbles_) {
        VyrComplex* c = b.bubble->complex;
        if (c && engine::SqrMagnitude(b.center - point) <= reach2) {
            CombatRecord::Hit(r.shooter.Get(), *c, now);
            burstHit_.push_back(c);
        }
    }
    // The charge is a TNT equivalent; what is left of the shell is its casing.
    ExplosiveFiller::Detonate(GetScene(), p.fillerTnt, hits.explosion, point, p.mass - p.fillerTnt, parent,
                              hits.explosionClips);
    for (VyrComplex* c : ExplosiveFiller::LastStruck())
        if (std::find(burstHit_.begin(), burstHit_.end(), c) == burstHit_.end()) CombatRecord::Hit(r.shooter.Get(), *c, now);
}

} // namespace vyr
