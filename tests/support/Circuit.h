#pragma once
// The airfield circuit the flight scenarios fly, on the aircraft's controls
// (tests/flight) or on the player's keys (tests/player): a left-hand circuit
// 2.5 km abeam of the runway, gear and flaps down on the downwind leg 1 km past the
// runway's centre, base 4.5 km out, and a 4° approach to a point 500 m before the
// centre. The legs, the headings that fly them and the glide path are here; how
// each scenario holds its height and speed is its own.

#include "flight/ScriptedPilot.h"

#include "engine/math/Scalar.h"
#include "engine/math/Types.h"

#include <algorithm>
#include <cmath>

namespace vyrtest {

/// Where an aircraft is on an airfield: along the runway from its centre, and to the
/// right of its centreline. m
struct RunwayFrame {
    engine::Vector3 origin{0.0f}; ///< the runway's centre, world space
    float heading = 0.0f;         ///< degrees
    float Along(const engine::Vector3& p) const
    {
        const float h = heading * engine::Deg2Rad;
        return (p.x - origin.x) * std::sin(h) + (p.z - origin.z) * std::cos(h);
    }
    float Across(const engine::Vector3& p) const
    {
        const float h = heading * engine::Deg2Rad;
        return (p.x - origin.x) * std::cos(h) - (p.z - origin.z) * std::sin(h);
    }
};

struct Circuit {
    enum class Leg { Crosswind, Downwind, Base, Final };

    static constexpr float downwindOffset = -2500.0f; ///< m across: to the left
    static constexpr float gearDownAlong = 1000.0f;   ///< m along, on the downwind leg
    static constexpr float baseAlong = -4500.0f;      ///< m along
    static constexpr float aimAlong = -500.0f;        ///< m along: where the glide path meets the ground
    static constexpr float glideDegrees = 4.0f;

    /// The leg after `leg` once the aircraft is `along`, `across` (m), or `leg` itself.
    static Leg Next(Leg leg, float along, float across)
    {
        switch (leg) {
        case Leg::Crosswind: return across < 0.6f * downwindOffset ? Leg::Downwind : leg;
        case Leg::Downwind: return along < baseAlong ? Leg::Base : leg;
        case Leg::Base: return across > 0.4f * downwindOffset ? Leg::Final : leg;
        case Leg::Final: return leg;
        }
        return leg;
    }

    /// The heading that holds a line `offset` m right of the centreline of a runway along
    /// `runwayHeading` (degrees), or back along it, from `across` (m). degrees
    static float Track(float runwayHeading, float across, float offset, bool back)
    {
        const float e = back ? -(across - offset) : (across - offset);
        return (back ? runwayHeading + 180.0f : runwayHeading) - engine::Clamp(e * 0.05f, -45.0f, 45.0f);
    }

    /// The heading of a leg, from `across` (m). degrees
    static float Heading(Leg leg, float runwayHeading, float across)
    {
        switch (leg) {
        case Leg::Crosswind: return runwayHeading - 90.0f;
        case Leg::Downwind: return Track(runwayHeading, across, downwindOffset, true);
        case Leg::Base: return runwayHeading + 90.0f;
        case Leg::Final: return Track(runwayHeading, across, 0.0f, false);
        }
        return runwayHeading;
    }

    /// The bank that turns onto a leg's heading, at most ±maxBank. degrees
    static float Bank(Leg leg, float runwayHeading, float across, float currentHeading, float maxBank)
    {
        return vyr::ScriptedPilot::BankToHeading(Heading(leg, runwayHeading, across), currentHeading, maxBank);
    }

    /// The height of the glide path `along` (m), no higher than `circuitHeight`. m
    static float GlideHeight(float along, float circuitHeight)
    {
        return std::min(circuitHeight, std::max((aimAlong - along) * TanGlide(), 0.0f));
    }
    static float TanGlide() { return std::tan(glideDegrees * engine::Deg2Rad); }
};

} // namespace vyrtest
