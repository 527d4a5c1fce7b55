#pragma once
// The standard test points of the flight-test bench, each flown with TestFlight:
// level speed at full power, climb at the best climb speed, time to 5,000 m,
// stall speeds, sustained and instantaneous turns at 1,000 m, roll at 300 km/h.
// Speeds are m/s and angles degrees here; the report converts for display.
//
// How each figure is taken:
// - level speed: level flight at full power holding the altitude; the speed where
//   the specific excess power (the rate of change of altitude plus speed height)
//   is zero, found by a secant search with the speed reset between tries.
// - climb: a steady climb holding the indicated airspeed; the rate is the energy
//   climb rate through the altitude; the best climb speed by a golden-section search.
// - time to 5,000 m: one climb from 30 m on the best-climb speeds by altitude (the
//   first 30 m at the initial rate).
// - stall: power at idle, settled level, then the angle of attack raised 0.25°/s (a
//   slow deceleration) until the lift goes; the 1-g stall speed is the least indicated
//   speed / √n seen near 1 g.
// - sustained turn: level turn at a speed, each try a fresh flight; the bank where
//   the excess power is zero, or the steepest that still holds level (stall) or
//   the structural limit maxG; the rate is the turn of the flight path actually
//   flown there; the best over the speeds.
// - instantaneous turn: at a speed, a pull to the stall angle of attack (or maxG);
//   rate = g √(n² − 1) / V; the best over the speeds.
// - roll: full aileron from wings level at 300 and 500 km/h IAS at 1,000 m, angle of
//   attack held; the mean rate over the 90° of roll that follow the first 30°, both ways.
// - load factor at 600 km/h IAS: full elevator from level flight at 1,000 m (the speed
//   held); the highest load of the pull-up (the elevator's authority or the wing's lift).
// - climb: each try settles 30 s at its speed (8 s quick) before it is measured.
// Every point is flown at the plan's weight (the fuel drained to it) when one is given.

#include "engine/math/Types.h"

#include <string>
#include <vector>

namespace engine {
class Template;
}

namespace vyr::app {

struct FlightTestPlan {
    bool boost = false;              ///< fly with emergency power (as the references were)
    float altitudeStep = 1000.0f;    ///< m between test altitudes
    float maxAltitude = 14000.0f;    ///< m: the highest altitude tried
    std::vector<float> extraAltitudes; ///< m: also fly these (the references' altitudes)
    int turnSpeeds = 8;              ///< speeds of the turn diagram
    bool quick = false;              ///< coarse searches, for tests: figures within a few %
    float weight = 0.0f;             ///< kg every point is flown at; 0: as loaded (full fuel)
};

struct FlightTestResults {
    struct Level {
        float altitude; ///< m
        float tas;      ///< m/s
    };
    struct Climb {
        float altitude; ///< m
        float rate;     ///< m/s
        float ias;      ///< m/s, the best climb speed
    };
    struct Turn {
        float tas;           ///< m/s at 1,000 m
        float sustained;     ///< deg/s; 0 when not sustainable
        float instantaneous; ///< deg/s
    };
    std::vector<Level> levelSpeed;
    std::vector<Climb> climb;
    float serviceCeiling = 0.0f;  ///< m, where the best climb falls to 0.5 m/s (0: not reached)
    float timeTo5000 = 0.0f;      ///< s (0: 5,000 m not reached)
    float stallClean = 0.0f;      ///< m/s IAS
    float stallFlaps = 0.0f;      ///< m/s IAS
    float stallAlpha = 0.0f;      ///< degrees, angle of attack at the clean stall
    bool hasFlaps = false;
    std::vector<Turn> turns;
    float sustainedTurn = 0.0f;     ///< deg/s, best over the speeds
    float instantaneousTurn = 0.0f; ///< deg/s, best over the speeds
    float rollRight = 0.0f, rollLeft = 0.0f; ///< deg/s at 300 km/h IAS
    float RollRate() const { return 0.5f * (rollRight + rollLeft); }
    float roll500Right = 0.0f, roll500Left = 0.0f; ///< deg/s at 500 km/h IAS
    float RollRate500() const { return 0.5f * (roll500Right + roll500Left); }
    float g600 = 0.0f;            ///< load factor full elevator reaches at 600 km/h IAS
    float weight = 0.0f;          ///< kg flown at
    engine::Vector3 inertia{0.0f}; ///< principal moments (pitch x, yaw y, roll z). unit: kg·m²
    std::vector<std::string> notes;
};

/// Flies every test point of `plan` with the aircraft of `plane`.
FlightTestResults FlyTestPoints(const engine::Template& plane, const FlightTestPlan& plan);

} // namespace vyr::app
