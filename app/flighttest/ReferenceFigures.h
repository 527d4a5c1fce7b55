#pragma once
// ReferenceFigures: the published performance of an aircraft type, kept in its
// card's "reference" block with the source of each figure, against which the
// flight-test bench reports its differences.
//
//   "reference": {
//     "boost": true,                     // the figures are at emergency power
//     "source": "...",
//     "level_speed": [{"altitude_m": 7620, "tas_kmh": 703, "source": "..."}],
//     "climb": [{"altitude_m": 0, "rate_ms": 17.6, "source": "..."}],
//     "time_to_5000m_s": {"value": 330, "source": "..."},
//     "weight_kg": {"value": 4354, "source": "..."},   // every figure is flown at it
//     "service_ceiling_m", "stall_clean_kmh", "stall_flaps_kmh" (IAS),
//     "sustained_turn_deg_s", "instantaneous_turn_deg_s" (at 1,000 m),
//     "roll_300kmh_deg_s", "roll_500kmh_deg_s" (IAS, full aileron, at 1,000 m),
//     "g_600kmh" (the load factor full elevator reaches at 600 km/h IAS),
//     "inertia_pitch_kgm2", "inertia_yaw_kgm2", "inertia_roll_kgm2" (the principal moments
//     of the type at that weight): each {"value", "source"},
//     "notes": "..."
//   }
// Every figure is optional; a broken one is reported (file and field) and left out.

#include "engine/assets/JsonReader.h"

#include <optional>
#include <string>
#include <vector>

namespace vyr::app {

struct ReferenceFigures {
    struct Point {
        float altitude = 0.0f; ///< m
        float value = 0.0f;    ///< km/h (level speed) or m/s (climb)
        std::string source;
    };
    bool boost = false; ///< the references were flown at emergency power
    std::vector<Point> levelSpeed; ///< TAS, km/h
    std::vector<Point> climb;      ///< m/s
    std::optional<Point> timeTo5000; ///< value in s
    std::optional<Point> weight;     ///< value in kg: the weight the figures were flown at
    // Single figures; each value in the unit its name gives.
    std::optional<Point> serviceCeiling; ///< m
    std::optional<Point> stallClean, stallFlaps; ///< km/h IAS
    std::optional<Point> sustainedTurn, instantaneousTurn; ///< deg/s
    std::optional<Point> roll300, roll500; ///< deg/s
    std::optional<Point> g600;           ///< load factor
    std::optional<Point> inertiaPitch, inertiaYaw, inertiaRoll; ///< kg·m²
    std::string source, notes;

    bool Empty() const { return levelSpeed.empty() && climb.empty() && !timeTo5000 && !serviceCeiling; }

    /// Reads a card's "reference" block (a reader that reads nothing: no figures).
    static ReferenceFigures FromJson(const engine::JsonReader& r);
};

/// Difference of `model` over `reference` in percent.
inline float DifferencePercent(float model, float reference) { return (model - reference) / reference * 100.0f; }

} // namespace vyr::app
