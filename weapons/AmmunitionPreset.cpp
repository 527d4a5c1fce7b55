/*
 * Builds a cartridge description from JSON and answers questions about it: mass, recoil, and which
 * round sits at a belt position. Load starts from the constructor's usable defaults and overwrites
 * them field by field, so a field that is absent keeps its value. The order matters: the calibre
 * is read before the bullets that take it as their diameter, and the bullets before the belt whose
 * indices are checked against them. BulletIndexAt and BulletAt rely on the non-empty, valid belt
 * that Load leaves behind.
 */
#include "weapons/AmmunitionPreset.h"

#include "engine/assets/JsonReader.h"

namespace vyr {

// Fills bullets, defaultBelt and velocityAt500 together, so that a preset made without a file can
// already be fired and the per-bullet lists have equal length.
AmmunitionPreset::AmmunitionPreset()
{
    for (int i = 0; i < 3; ++i) {
        ProjectileProperties p;
        p.mass = 0.0105f;
        p.baseVelocity = 750.0f;
        p.diameter = caliber;
        p.basePenetration = p.ApproxPenetration();
        bullets.push_back(p);
        defaultBelt.push_back(i);
    }
    velocityAt500.assign(bullets.size(), 0.0f);
}

float AmmunitionPreset::FullMass() const
{
    // Zero means "not given". The field is in grams, hence the division: 24 g returns 0.024 kg.
    if (cartridgeMass > 0.0f) return cartridgeMass / 1000.0f;
    return caliber * caliber * caseLength * cartridgeMassCoeff;
}

int AmmunitionPreset::BulletIndexAt(int beltPosition) const
{
    const int n = int(defaultBelt.size());
    // In C++ the remainder of a negative number is negative, so n is added and the remainder taken
    // again. With n = 3, position 7 gives 1 and position -1 gives -1 + 3 = 2. The belt must not be
    // empty, or this divides by zero.
    const int i = ((beltPosition % n) + n) % n;
    return defaultBelt[size_t(i)];
}

const ProjectileProperties& AmmunitionPreset::BulletAt(int beltPosition) const
{
    return bullets[size_t(BulletIndexAt(beltPosition))];
}

float AmmunitionPreset::RecoilImpulse() const
{
    // Grams become kilograms. The defaults, 10.5 g without a charge at 750 m/s, give 7.875 N·s.
    return (mass + propellantMass * 1.5f) / 1000.0f * defaultMuzzleVel;
}

namespace {

using engine::FieldRange;

// Speeds of rounds (m/s), never above 2,000.
constexpr FieldRange kRoundSpeed = FieldRange::Positive(2000);

// Reads one entry of "bullets". The retained speed goes out through velocityAt500 because
// ProjectileProperties is not where Load keeps it; the caller passes 0 in, which stays when the
// field is absent.
ProjectileProperties LoadBullet(const engine::JsonReader& r, float caliber, float& velocityAt500)
{
    ProjectileProperties p;
    p.diameter = caliber;
    r.Read("name", p.name);
    r.Read("mass", p.mass, FieldRange::Positive(500));            // kg (a rocket is a round too)
    r.Read("baseVelocity", p.baseVelocity, kRoundSpeed);
    r.Read("dragFactor", p.dragFactor, FieldRange::Positive(100)); // kg/m³
    r.Read("ap", p.ap);
    r.Read("explosive", p.explosive);
    r.Read("incendiary", p.incendiary);
    r.Read("tracer", p.tracer);
    r.Read("fillerTnt", p.fillerTnt, FieldRange::NonNegative(100)); // kg
    r.Read("fuze", p.fuze, FieldRange::NonNegative(100));          // s
    // The estimate needs the diameter, mass and speed set above; a figure from the file then
    // replaces it.
    p.basePenetration = p.ApproxPenetration();
    r.Read("basePenetration", p.basePenetration, FieldRange::Positive(1000)); // mm
    r.Read("velocityAt500", velocityAt500, kRoundSpeed);
    // Drag can only slow a round, so 800 m/s retained from a 750 m/s launch is reported and reset
    // to 0, the "none given" value.
    if (velocityAt500 >= p.baseVelocity)
        r.Error("velocityAt500", "must be below baseVelocity; ignored"), velocityAt500 = 0.0f;
    if (p.name.empty()) p.name = p.AutoName();
    // "source" and "notes" are accepted here without being read, so that documented files raise no
    // complaint.
    r.ReportUnknownFields({"name", "mass", "baseVelocity", "basePenetration", "dragFactor", "ap", "explosive",
                           "incendiary", "tracer", "fillerTnt", "fuze", "velocityAt500", "source", "notes"});
    return p;
}

} // namespace

AmmunitionPreset AmmunitionPreset::Load(const engine::JsonReader& r)
{
    AmmunitionPreset a;
    r.Read("designation", a.designation);
    r.Read("source", a.source);
    r.Read("notes", a.notes);
    // mm, mm, g, g, g (a 75 mm shell's round weighs some 10 kg).
    r.Read("caliber", a.caliber, FieldRange::Positive(200));
    r.Read("caseLength", a.caseLength, FieldRange::Positive(3000));
    r.Read("mass", a.mass, FieldRange::Positive(5e5));
    r.Read("cartridgeMass", a.cartridgeMass, FieldRange::Positive(5e5));
    r.Read("propellantMass", a.propellantMass, FieldRange::Positive(1e4));
    r.Read("defaultMuzzleVel", a.defaultMuzzleVel, kRoundSpeed);
    if (const engine::JsonReader t = r.Child("tracer"); t.Present()) {
        t.Read("color", a.tracer.color, FieldRange::Fraction());
        t.Read("length", a.tracer.length, FieldRange::Positive(1000)); // m
        t.Read("width", a.tracer.width, FieldRange::Positive(10));     // m
        t.Read("scatter", a.tracer.scatter, FieldRange::NonNegative(100));
        t.ReportUnknownFields({"color", "length", "width", "scatter"});
    }
    a.bulletHits = BulletHits::Load(r.Child("hits"));

    // A list in the file replaces the default rounds entirely. Bullets and velocityAt500 are
    // cleared and filled in step, since an index must mean the same round in both.
    const std::vector<engine::JsonReader> bullets = r.Elements("bullets");
    if (r.Has("bullets") && bullets.empty()) r.Error("bullets", "no round types; keeps three plain rounds");
    if (!bullets.empty()) {
        a.bullets.clear();
        a.velocityAt500.clear();
        for (const engine::JsonReader& b : bullets) {
            float v500 = 0.0f;
            a.bullets.push_back(LoadBullet(b, a.caliber, v500));
            a.velocityAt500.push_back(v500);
        }
    } else {
        // The constructor's three rounds stay, so they take over the calibre just read.
        for (ProjectileProperties& p : a.bullets) p.diameter = a.caliber;
    }

    std::vector<int> belt;
    if (r.Read("defaultBelt", belt, FieldRange::Count(256))) {
        a.defaultBelt.clear();
        // With two round types, a belt of [0, 1, 5] becomes [0, 1]: the bad entry is reported and
        // the later ones move up.
        for (size_t i = 0; i < belt.size(); ++i) {
            if (belt[i] >= 0 && belt[i] < int(a.bullets.size()))
                a.defaultBelt.push_back(belt[i]);
            else
                r.Error("defaultBelt", "entry " + std::to_string(i) + " (" + std::to_string(belt[i]) +
                                           ") names no round type; dropped");
        }
    } else {
        // The constructor's belt 0, 1, 2 may point past a shorter bullet list, so it is discarded
        // and rebuilt below.
        a.defaultBelt.clear();
    }
    // Reached with no belt given or with no entry surviving; only the second case is an error.
    if (a.defaultBelt.empty()) {
        if (r.Has("defaultBelt")) r.Error("defaultBelt", "empty; every round type once instead");
        for (int i = 0; i < int(a.bullets.size()); ++i) a.defaultBelt.push_back(i);
    }
    r.ReportUnknownFields({"designation", "source", "notes", "sources", "caliber", "caseLength", "mass",
                           "cartridgeMass", "propellantMass", "defaultMuzzleVel", "tracer", "hits", "bullets",
                           "defaultBelt"});
    return a;
}

} // namespace vyr
