#pragma once
// Slat: an automatic leading-edge slat. On an aircraft it slides out along its
// local forward axis when the flow meets its wing steeply at low speed, and in
// again when the wing flies fast and flat; the wing section it overlaps then
// stalls up to aoaEffect degrees later (ComplexAero). No force of its own until
// it is torn off.
//
// Each step, with θ the signed angle (degrees) from the wing's shape forward to the
// slat's point velocity about the shape's right (0 below 1 m/s indicated) and
// r = lockedSpeed / straightLockedSpeed:
//   speed factor d = r × clamp01((θ + 90) / 90) for θ < 0, 1 + (r − 1)(15 − θ) / 15 for
//   0 ≤ θ < 15, 1 from θ = 15 (lockAngle);
//   target = clamp01((ias × d − lockedSpeed) / (extendedSpeed − lockedSpeed)), 1 = out;
//   extend moves towards it by at most 2 per second; position = rest + forward ×
//   distance × extend.
// With the defaults a slat is out below 70 m/s and in above 80 m/s at 15° or more,
// and out only below 8.75 m/s at 0°.

#include "flight/ShapedAirframe.h"

#include "engine/math/Types.h"

namespace vyr {

class Wing;

class Slat : public ShapedAirframe {
public:
    /// Angle of the flow from which the slat opens by speed alone. unit: degrees
    static constexpr float lockAngle = 15.0f;
    /// Travel rate of extend. unit: 1/s
    static constexpr float extendRate = 2.0f;
    /// Below this indicated speed the flow angle counts as 0. unit: m/s
    static constexpr float minFlowSpeed = 1.0f;

    // Template settings.
    float distance = 0.06f;            ///< travel when fully out. unit: m
    float extendedSpeed = 70.0f;       ///< indicated speed below which it is fully out at lockAngle. unit: m/s
    float lockedSpeed = 80.0f;         ///< indicated speed above which it is fully in at lockAngle. unit: m/s
    float straightLockedSpeed = 10.0f; ///< lockedSpeed's counterpart with the flow along the chord. unit: m/s
    float aoaEffect = 5.0f;            ///< stall delay when fully out. unit: degrees

    // Run-time state.
    float extend = 0.0f;                     ///< 0 in … 1 out
    Wing* parentWing = nullptr;              ///< the wing section on the parent node
    engine::Vector3 defaultPos{0.0f};        ///< local rest position. unit: m

    /// It moves in flight: drawn on its own up close, merged only into the far mesh.
    MergeRole MeshMergeRole() const override { return MergeRole::Mobile; }
    /// Parent wing, rest position; settings check.
    void InitializeFirstTime(VyrObject* vyrObj) override;
    /// The base step (forces as debris), then on an aircraft with a parent wing the travel.
    void FixedUpdate() override;
    /// The force element flies on the parent wing's airfoil (a slat is a piece of its
    /// leading edge) unless the slat names its own.
    std::unique_ptr<Aero> CreateAero() override;

    /// Template fields: ShapedAirframe's, distance, extendedSpeed, lockedSpeed, straightLockedSpeed, aoaEffect.
    static void DeclareFields(engine::FieldList& f);

private:
    /// Where extend heads at this indicated speed and flow angle θ (degrees).
    float Target(float ias, float theta) const;
};

} // namespace vyr
