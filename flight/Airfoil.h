#pragma once
// Airfoil: the design asset of one airfoil shape, shared by every wing, tailplane
// and fin section that uses it. It turns an angle of attack (and a flap state) into
// a drag and a lift coefficient through two AirfoilSims, the clean airfoil and the
// same airfoil with flaps fully down, blended by the flap state. Read-only in
// flight; Coefficients neither allocates nor looks anything up.
//
// Presets are content files (content/airfoils/<id>.json):
//   {
//     "name": "NACA 2412", "source": "…", "notes": "…",
//     "airfoilType": "Standard" | "Symmetrical" | "WithFlaps",
//     "airfoilSim":        {"zeroCl": …, "maxCl": …, "maxAlpha": …, "minAlpha": …, "minCd": …},
//     "flappedAirfoilSim": {…the same five…},
//     "editorFlaps": 0…1
//   }
// A missing field keeps its default; a wrong one is reported with the file and the
// field, and a sim whose numbers make no finite curve keeps its default numbers.
//
// Angles in degrees; a coefficient pair is (x = Cd, y = Cl); flaps 0 (up) … 1 (down).

#include "flight/AirfoilSim.h"

#include "engine/math/Curve.h"
#include "engine/math/Types.h"

#include <string>
#include <string_view>

namespace engine {
class AssetDatabase;
class ErrorReport;
class JsonReader;
}

namespace vyr {

class Airfoil {
public:
    /// Only chooses what the inspection plot shows; the flight path ignores it.
    enum class AirfoilType { Standard = 0, Symmetrical = 1, WithFlaps = 2 };

    /// The placeholder airfoil: clean (0, 1, 15°, −10°, 0.01), flapped (0.5, 1.5, 15°, −5°, 0.1).
    Airfoil();

    /// (Cd, Cl) of the clean airfoil at alpha (any angle).
    engine::Vector2 Coefficients(float alpha) const { return airfoilSim.Coefficients(alpha); }
    /// (Cd, Cl) at alpha blended towards the flapped airfoil by flaps (clamped to 0…1);
    /// exactly the clean pair for flaps ≤ 0 (or NaN).
    engine::Vector2 Coefficients(float alpha, float flaps) const;

    /// Clean lift slope. unit: per radian
    float Gradient() const { return airfoilSim.gradient; }
    /// Lift slope at the flap state: the clean one for flaps ≤ 0 (or NaN), else interpolated towards
    /// the flapped one (flaps clamped to 1). unit: per radian
    float Gradient(float flaps) const;

    /// Rebuilds both sims' quarters, then fills the inspection curves from `from` to `to`
    /// (degrees) every `step` degrees (> 0): clPlot, cdPlot and testPlot (Cl / Cd), at the
    /// editor flap state for a WithFlaps airfoil, clean otherwise. Allocates: load time only.
    void SendToCurve(float from, float to, float step);

    /// Reads a preset from `reader` (the file's root object); problems go to the reader's report.
    static Airfoil Load(const engine::JsonReader& reader);
    /// Loads the preset `id` ("airfoils/naca2412") from `assets`; the default airfoil, with
    /// the reasons in `report`, when the file cannot be read.
    static Airfoil Load(engine::AssetDatabase& assets, std::string_view id, engine::ErrorReport& report);

    std::string name;    ///< display name ("NACA 2412")
    std::string source;  ///< where the figures come from
    AirfoilType airfoilType = AirfoilType::Standard;
    AirfoilSim airfoilSim;         ///< the clean airfoil
    AirfoilSim flappedAirfoilSim;  ///< the same airfoil with flaps fully down
    float editorFlaps = 0.0f;      ///< flap state of the inspection plot, 0…1
    float thickness = 0.12f;       ///< thickness over chord: sets the section's critical Mach number

    /// Korn's technology factor of the period's (not supercritical) sections.
    static constexpr float kornFactor = 0.87f;
    /// Drag-divergence Mach number at lift coefficient cl: κ − t/c − |cl| / 10 (Korn).
    float DivergenceMach(float cl) const;
    /// Critical Mach number at cl: the divergence one less (0.1 / 80)^(1/3), where Lock's
    /// drag rise 20 (M − Mcrit)^4 has the slope 0.1 that defines divergence.
    float CriticalMach(float cl) const;
    /// Wave drag coefficient at Mach number `mach` and lift coefficient cl: 20 (M − Mcrit)^4 past Mcrit.
    float WaveDrag(float mach, float cl) const;
    /// Share of a control surface's lift left at `mach`: past divergence the shock on the
    /// section takes the flow off the hinged part, to 0.3 of it 0.15 above (elevator loss).
    float ControlEffectiveness(float mach, float cl) const;
    /// Share of a hinged surface's lift left at the section angle alpha (degrees, any): 1 while
    /// the flow is attached, falling with the section's own stall (clean maxAlpha, or minAlpha on
    /// the negative side) to the stalled section's share of its peak over the stall's width, then
    /// to nothing at 90° (a plate square to the flow, the hinged part in its dead air). With
    /// flow from behind the surface sits at the leading edge: the reverse quarters' stall counts.
    float ControlLiftShare(float alpha) const;
    /// Share of the chord the shock carries the section's pressure centre aft at `mach`: from
    /// divergence up to 0.1 of the chord 0.1 above it (the period's dive tuck).
    float PressureShift(float mach, float cl) const;

    // Inspection curves against angle (degrees), rebuilt by SendToCurve; nothing reads them back.
    engine::ResponseCurve clPlot;
    engine::ResponseCurve cdPlot;
    engine::ResponseCurve testPlot;
};

} // namespace vyr
