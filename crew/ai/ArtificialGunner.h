#pragma once
// ArtificialGunner: the artificial occupant of a gunner seat. Every search
// (GunnerSeat::searchInterval) it spots with the seat's field of view and picks a
// target; each frame it aims with a lead that errs by an amount shrinking with skill
// (the true lead against the rounds' path, Ballistics::AimPoint, scaled by a slowly
// drifting factor: 0.4…1.65 for an expert, −0.7…3 for a novice),
// lets the aim offset settle at a limited rate, shakes it with a jitter that
// accumulates until the settling pulls it back, sweeps along the target's wings while
// firing, and fires in bursts only when the gun points near the aim point and the
// target is in range (700 m from an aircraft, 3,500 m for a ground gun, which also
// sets its shells' fuze to burst where they meet the target).
//
// A gun on the ground looks from its own object (its side is its tag) and stands still.
// Its leads are hundreds of metres: past 700 m its aim settles at the rate scaled by
// range / 700 m, i.e. as fast in angle as an aircraft gunner's at 700 m.
//
// Every random draw is the scene's seeded generator's; the noise is a pure function.

#include "aircraft/GunnerSeat.h"
#include "crew/ai/Awareness.h"

#include "engine/math/Types.h"

#include <memory>

namespace vyr {

class ArtificialGunner : public GunnerSeat::ArtificialGunner {
public:
    explicit ArtificialGunner(GunnerSeat& seat);

    /// Makes the gunner every gunner seat gets from now on (GunnerSeat::artificialGunner).
    static void Install();
    static void Uninstall();

    void Search() override;
    bool Targeting() override;

    /// The lead factor for skill d at noise value p (0…1): Lerp(1.1 d − 0.7, 3 − 1.35 d, p).
    static float LeadFactor(float difficulty, float noise);
    /// degrees: the fire window around the aim direction: max(span / distance in degrees, 1).
    static float FireWindow(float wingSpan, float distance);
    /// m: the engagement range of a gun on an aircraft or on the ground.
    static float Range(bool onAircraft);

    Visibility visibility;

private:
    GunnerSeat& seat_;
    bool started_ = false;
};

/// Artificial gunners for the seats set up while it lives.
class ArtificialGunnersInstalled {
public:
    ArtificialGunnersInstalled() { ArtificialGunner::Install(); }
    ~ArtificialGunnersInstalled() { ArtificialGunner::Uninstall(); }
    ArtificialGunnersInstalled(const ArtificialGunnersInstalled&) = delete;
    ArtificialGunnersInstalled& operator=(const ArtificialGunnersInstalled&) = delete;
};

} // namespace vyr
