/*
 * Scatters clouds from a seed, draws the nearest ones as heaps of puffs, and answers how far a
 * point or a line lies in cloud. Generate fills the list and makes a pool of particle systems;
 * LateUpdate shares the pool out among the nearest clouds, with Assign building a slot's puffs and
 * Shade colouring, fading and sorting them. Blocks and Inside use the list alone, so clouds that
 * are not drawn count as well. Clouds are kept in this component's local frame, and world points
 * are converted before they are compared.
 */
#include "environment/Clouds.h"

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Random.h"
#include "engine/scene/Profiler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace vyr::environment {

namespace {

constexpr int kMaxPuffs = 40;
constexpr float kPi = 3.14159265f;

// Radii of 500 m each give int(14.28) + 6 = 20 puffs. The ceiling matters beyond looks: kMaxPuffs
// is also the stride of puffHeight_ and the capacity of each particle system.
int PuffCount(const Clouds::Cloud& c) { return std::clamp(int((c.radiusX + c.radiusZ) / 70.0f) + 6, 8, kMaxPuffs); }

} // namespace

void Clouds::Generate()
{
    engine::Random random(seed);
    clouds_.clear();
    int count = std::clamp(amount, 0, 20000);
    if (cover > 0.0f && std::isfinite(cover)) {
        // Mean area of one cloud from the size law: E[r²] over s = u^p.
        double meanArea = 0.0;
        // Averages πr² over 64 evenly spaced values of u. The size formula must match the one in
        // the placing loop below, or cover gives the wrong number of clouds.
        for (int i = 0; i < 64; ++i) {
            const double s = std::pow((i + 0.5) / 64.0, double(powerSizeChance));
            const double r = minCloudSize + (maxCloudSize - minCloudSize) * s;
            meanArea += kPi * r * r / 64.0;
        }
        // Stretch multiplies one radius and is uniform in 1…maxStretch, so the mean area grows by
        // the midpoint of that range, 1.5 for a maxStretch of 2.
        meanArea *= 0.5 * (1.0 + maxStretch);
        // The field is a square of side 2 × spread, hence 4 × spread². With the default sizes a
        // cloud averages about 1.25 km², so a cover of 0.1 asks for about 472 clouds.
        count = std::clamp(int(std::min(cover, 1.0f) * 4.0 * spread * spread / meanArea), 0, 20000);
    }
    clouds_.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        Cloud c;
        // The field repeats for a given seed only while the draws in this loop keep their number
        // and order. With the default power of 3, a draw of 0.5 gives s = 0.125 and a radius of
        // 387.5 m.
        const float s = std::pow(random.Value(), powerSizeChance);
        const float radius = minCloudSize + (maxCloudSize - minCloudSize) * s;
        const float stretch = random.Range(1.0f, std::max(1.0f, maxStretch));
        c.radiusX = radius * stretch;
        c.radiusZ = radius;
        c.height = radius * heightRatio;
        c.center = {random.Range(-spread, spread), random.Range(minAltitude, maxAltitude), random.Range(-spread, spread)};
        c.puffSeed = random.NextUInt();
        clouds_.push_back(c);
    }

    if (!material_) {
        material_ = engine::Material::Create("Cloud", engine::Material::Shader::Unlit);
        material_->blend = engine::Material::Blend::Alpha;
        material_->renderQueue = 10;
    }
    // The old pool's objects go before the slots are replaced, since the slots hold the pointers
    // needed to find them.
    for (Slot& s : slots_)
        if (s.system) GetScene().DestroyImmediate(&s.system->Object());
    slots_.assign(size_t(std::clamp(maxDrawn, 0, 2000)), Slot{});
    puffHeight_.assign(slots_.size() * kMaxPuffs, 0.0f);
    for (size_t i = 0; i < slots_.size(); ++i) {
        engine::SceneObject* o = GetScene().CreateObject("Cloud " + std::to_string(i), &GetTransform());
        o->SetLayer(Object().Layer());
        auto* ps = o->AddComponent<engine::ParticleSystem>();
        ps->playOnAwake = false;
        ps->emissionRate = 0.0f;
        ps->maxParticles = kMaxPuffs;
        ps->simulationSpace = engine::ParticleSystem::SimulationSpace::Local;
        // Nothing is emitted over time and the puffs practically never expire, so a system holds
        // what Assign put there until it is cleared.
        ps->startLifetimeMin = ps->startLifetimeMax = 1e9f;
        ps->startSpeedMin = ps->startSpeedMax = 0.0f;
        ps->material = material_;
        ps->randomSeed = uint32_t(i + 1);
        slots_[i].system = ps;
    }
    // Values beyond both thresholds in LateUpdate make the next frame choose clouds at once.
    lastChoice_ = engine::Vector3(1e30f);
    sinceChoice_ = 1e9f;
}

void Clouds::SetLighting(const SkyLighting& light, const engine::Vector3& towardSun)
{
    light_ = light;
    towardSun_ = towardSun;
}

bool Clouds::Blocks(const engine::Vector3& fromWorld, const engine::Vector3& toWorld) const
{
    const engine::Vector3 from = GetTransform().InverseTransformPoint(fromWorld);
    const engine::Vector3 to = GetTransform().InverseTransformPoint(toWorld);
    const engine::Vector3 d = to - from;
    const float length = glm::length(d);
    // A line no longer than kSeeThrough cannot hold that much cloud. Written as a negation, the
    // test also turns away a NaN length.
    if (!(length > kSeeThrough) || !std::isfinite(length)) return false;
    const engine::Vector3 lo = glm::min(from, to), hi = glm::max(from, to);
    for (const Cloud& c : clouds_) {
        // The core: an ellipsoid of three quarters of the cloud's size about its middle.
        const engine::Vector3 r(c.radiusX * 0.75f, c.height * 0.5f * 0.75f, c.radiusZ * 0.75f);
        const engine::Vector3 m = c.center + engine::Vector3(0.0f, c.height * 0.5f, 0.0f);
        // Boxes that do not overlap rule a cloud out before the costlier quadratic.
        if (hi.x < m.x - r.x || lo.x > m.x + r.x || hi.y < m.y - r.y || lo.y > m.y + r.y || hi.z < m.z - r.z ||
            lo.z > m.z + r.z)
            continue;
        // Dividing by the radii turns the ellipsoid into a unit sphere, and the line meets it
        // where |p + t·q|² = 1. Here b is half the usual linear coefficient, so the roots are (−b
        // ± root) / a.
        const engine::Vector3 p = (from - m) / r, q = d / r;
        const float a = glm::dot(q, q), b = glm::dot(p, q), cc = glm::dot(p, p) - 1.0f;
        const float disc = b * b - a * cc;
        if (disc <= 0.0f || a <= 0.0f) continue;
        const float root = std::sqrt(disc);
        // Clipping t to 0…1 counts just the part between the two points; a cloud wholly beyond
        // either end gives a negative span. Each cloud is judged alone, so 100 m in each of two
        // clouds does not block, while a level line through the middle of a core of radius 375 m
        // covers 750 m and does.
        const float t0 = std::max((-b - root) / a, 0.0f), t1 = std::min((-b + root) / a, 1.0f);
        if ((t1 - t0) * length > kSeeThrough) return true;
    }
    return false;
}

float Clouds::Inside(const engine::Vector3& world) const
{
    const engine::Vector3 p = GetTransform().InverseTransformPoint(world);
    float deepest = 0.0f;
    for (const Cloud& c : clouds_) {
        const engine::Vector3 r(c.radiusX * 0.8f, c.height * 0.5f, c.radiusZ * 0.8f);
        const engine::Vector3 m = c.center + engine::Vector3(0.0f, c.height * 0.5f, 0.0f);
        const engine::Vector3 q = (p - m) / r;
        const float d2 = glm::dot(q, q);
        // The value climbs from 0 at the surface to 1 once d2 is down to 2/3; a d2 of 0.8 gives
        // 0.6. Where clouds overlap the deepest one counts, not the sum.
        if (d2 < 1.0f) deepest = std::max(deepest, std::min(1.0f, (1.0f - d2) * 3.0f));
    }
    return deepest;
}

void Clouds::OnEnable() { SightObstruction::Install(this); }
void Clouds::OnDisable() { SightObstruction::Remove(this); }

// A negative index just empties the slot. Otherwise the puffs are drawn afresh from the cloud's
// own seed, so a cloud that comes back into range looks the same in whichever slot it lands.
void Clouds::Assign(Slot& slot, int cloud)
{
    slot.cloud = cloud;
    engine::ParticleSystem& ps = *slot.system;
    ps.Clear();
    if (cloud < 0) return;
    const Cloud& c = clouds_[size_t(cloud)];
    const int n = PuffCount(c);
    ps.Emit(n);
    engine::Random random(c.puffSeed);
    // The slot's index comes from its address, so the reference must be to an element of slots_,
    // not to a copy.
    const size_t base = size_t(&slot - slots_.data()) * kMaxPuffs;
    int i = 0;
    for (engine::ParticleSystem::Particle& p : ps.Particles()) {
        // A heap: puffs near the middle are larger and reach higher.
        const float angle = random.Range(0.0f, 2.0f * kPi);
        // The square root spreads the puffs evenly over the disc instead of crowding them at the
        // middle.
        const float r = std::sqrt(random.Value()) * 0.8f;
        const float dome = std::sqrt(std::max(0.0f, 1.0f - r * r));
        const float size = std::min(c.radiusX, c.radiusZ) * (0.55f + 0.4f * random.Value()) * (0.6f + 0.5f * dome);
        // For radii of 500, a height of 300, r = 0.8 (dome 0.6) and two draws of 0.5, size is 500
        // × 0.75 × 0.9 = 337.5 and y is about 118 + 182 × 0.6 × 0.5 = 173, stored below as a
        // height of about 0.58.
        const float y = size * 0.35f + (c.height - size * 0.35f) * dome * random.Range(0.2f, 1.0f);
        p.position = c.center + engine::Vector3(std::cos(angle) * r * c.radiusX, y, std::sin(angle) * r * c.radiusZ);
        p.size = p.startSize = size;
        p.remainingLifetime = p.startLifetime = 1e9f;
        p.velocity = engine::Vector3(0.0f);
        p.angularVelocity = 0.0f;
        p.rotation = random.Range(0.0f, 360.0f);
        if (i < kMaxPuffs) puffHeight_[base + size_t(i)] = std::clamp(y / std::max(c.height, 1.0f), 0.0f, 1.0f);
        ++i;
    }
}

void Clouds::Shade(Slot& slot, const engine::Vector3& cameraLocal)
{
    if (slot.cloud < 0) return;
    const Cloud& c = clouds_[size_t(slot.cloud)];
    const size_t base = size_t(&slot - slots_.data()) * kMaxPuffs;
    const engine::Vector3 middle = c.center + engine::Vector3(0.0f, c.height * 0.5f, 0.0f);
    const float extent = std::max({c.radiusX, c.radiusZ, 1.0f});
    int i = 0;
    for (engine::ParticleSystem::Particle& p : slot.system->Particles()) {
        const float up = i < kMaxPuffs ? puffHeight_[base + size_t(i)] : 0.5f;
        const float sunSide = glm::dot((p.position - middle) / extent, towardSun_) * 0.5f + 0.5f;
        // A puff low on the side away from the sun keeps about 0.25 of the way to the lit colour;
        // one at the top facing the sun reaches 1.1 and is clamped.
        const float lit = std::clamp(0.25f + 0.5f * up + 0.35f * sunSide, 0.0f, 1.0f);
        const engine::Vector3 col = light_.cloudShade + (light_.cloudLit - light_.cloudShade) * lit;
        // Puffs give way as the camera comes into them, instead of filling the screen.
        const float d = glm::length(p.position - cameraLocal);
        // A puff of size 200 is invisible within 50 m of the camera and reaches its full alpha of
        // 0.62 at 170 m.
        const float near = std::clamp((d - 0.25f * p.size) / (0.6f * p.size), 0.0f, 1.0f);
        p.color = engine::Vector4(col, 0.62f * near);
        ++i;
    }
    // Back to front within the cloud; the puff heights travel with their puffs.
    auto span = slot.system->Particles();
    // An insertion sort suits this because the order left from the last frame is kept in the
    // particles: when little has changed, each puff stops at its first comparison.
    for (size_t a = 1; a < span.size(); ++a)
        for (size_t b = a; b > 0; --b) {
            const float db = glm::length(span[b].position - cameraLocal), da = glm::length(span[b - 1].position - cameraLocal);
            if (db <= da) break;
            std::swap(span[b], span[b - 1]);
            if (b < kMaxPuffs) std::swap(puffHeight_[base + b], puffHeight_[base + b - 1]);
        }
}

void Clouds::LateUpdate()
{
    VYR_PROFILE_SCOPE("clouds");
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    if (!camera || slots_.empty()) return;
    const engine::Vector3 eye = GetTransform().InverseTransformPoint(camera->GetTransform().Position());
    sinceChoice_ += GetScene().GetTime().unscaledDeltaTime;
    // Choosing scans the whole field, so it is done about once a second of unscaled time, or
    // sooner when the camera has moved 500 m.
    if (sinceChoice_ > 1.0f || glm::length(eye - lastChoice_) > 500.0f) {
        sinceChoice_ = 0.0f;
        lastChoice_ = eye;
        nearest_.clear();
        const float reach = drawDistance;
        for (size_t i = 0; i < clouds_.size(); ++i) {
            const engine::Vector3 d = clouds_[i].center - eye;
            // Distance is level and measured to the cloud's edge by its larger radius. It is
            // negative when the camera is over or under the cloud, which puts that cloud first.
            const float flat = std::sqrt(d.x * d.x + d.z * d.z) - std::max(clouds_[i].radiusX, clouds_[i].radiusZ);
            if (flat < reach) nearest_.emplace_back(flat, int(i));
        }
        const size_t keep = std::min(nearest_.size(), slots_.size());
        std::partial_sort(nearest_.begin(), nearest_.begin() + std::ptrdiff_t(keep), nearest_.end());
        nearest_.resize(keep);
        // Slots keep their cloud when it stays chosen; the freed ones take the new clouds.
        std::vector<bool>& taken = taken_;
        taken.assign(clouds_.size(), false);
        for (const auto& n : nearest_) taken[size_t(n.second)] = true;
        std::vector<bool>& shown = shown_;
        shown.assign(clouds_.size(), false);
        // This pass must finish before slots are filled: it marks every cloud already on show,
        // which keeps the next pass from giving one cloud two slots.
        for (Slot& s : slots_) {
            if (s.cloud >= 0 && taken[size_t(s.cloud)])
                shown[size_t(s.cloud)] = true;
            else if (s.cloud >= 0)
                Assign(s, -1);
        }
        size_t next = 0;
        for (Slot& s : slots_) {
            // The chosen clouds never outnumber the slots, so enough slots are free for those not
            // yet shown.
            if (s.cloud >= 0) continue;
            while (next < nearest_.size() && shown[size_t(nearest_[next].second)]) ++next;
            if (next >= nearest_.size()) break;
            shown[size_t(nearest_[next].second)] = true;
            Assign(s, nearest_[next].second);
        }
    }
    // Shading runs even when the choice stands, since the camera and the light may have changed.
    for (Slot& s : slots_) Shade(s, eye);
}

} // namespace vyr::environment
