#include "app/flighttest/TestPoints.h"

#include "aircraft/VyrAircraft.h"
#include "app/flighttest/TestFlight.h"
#include "core/Aerodynamics.h"
#include "core/ObjectData.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vyr::app {

namespace {

constexpr float kG = 9.81f;
constexpr float kRad2Deg = 57.29578f;
/// Rate at which the stall test raises the angle of attack (about 1 km/h a second off the speed). unit: degrees/s
constexpr float kStallAlphaRate = 0.25f;
/// Level flight before the stall test's pull starts. unit: s
constexpr float kStallSettle = 6.0f;
/// "Sea level" is flown 30 m up: lower, the propeller would touch the water.
constexpr float kLowest = 30.0f;

float Flown(float altitude) { return std::max(altitude, kLowest); }

float RelativeDensity(float altitude)
{
    static const float sea = Aerodynamics::GetAirDensity(Aerodynamics::GetTemperature(0.0f), Aerodynamics::GetPressure(0.0f));
    return Aerodynamics::GetAirDensity(Aerodynamics::GetTemperature(altitude), Aerodynamics::GetPressure(altitude)) / sea;
}

float TasOf(float ias, float altitude) { return ias / std::sqrt(RelativeDensity(altitude)); }

/// Mean specific excess power over `seconds` (m/s: the energy climb rate).
float ExcessPower(TestFlight& f, float seconds)
{
    const float e0 = f.EnergyHeight();
    const float t0 = f.Time();
    f.Fly(seconds);
    return (f.EnergyHeight() - e0) / std::max(f.Time() - t0, 1e-3f);
}

/// Root of a decreasing function `f` near `x0`: brackets it in steps of `step` (a
/// fraction of x), then refines by false position (Illinois). Stays in [lo, hi];
/// returns the bound when f keeps one sign up to it.
template <class F>
float FindRoot(F&& f, float x0, float step, float lo, float hi, int iterations, float tolerance)
{
    float a = std::clamp(x0, lo, hi), fa = f(a);
    float b = a, fb = fa;
    for (int i = 0; i < 12; ++i) {
        b = std::clamp(fa > 0.0f ? a * (1.0f + step) : a * (1.0f - step), lo, hi);
        if (b == a) return a; // at a bound with no change of sign
        fb = f(b);
        if ((fa > 0.0f) != (fb > 0.0f)) break;
        a = b;
        fa = fb;
    }
    if ((fa > 0.0f) == (fb > 0.0f)) return b;
    int side = 0;
    float x = b;
    for (int i = 0; i < iterations && std::fabs(b - a) > tolerance; ++i) {
        x = (a * fb - b * fa) / (fb - fa);
        const float fx = f(x);
        if ((fx > 0.0f) == (fb > 0.0f)) {
            b = x;
            fb = fx;
            if (side == -1) fa *= 0.5f;
            side = -1;
        } else {
            a = x;
            fa = fx;
            if (side == 1) fb *= 0.5f;
            side = 1;
        }
    }
    return x;
}

/// Heading of the flight path over the ground. unit: degrees
float HeadingOf(TestFlight& f)
{
    const engine::Vector3 v = f.Aircraft().rb->Velocity();
    return std::atan2(v.x, v.z) * kRad2Deg;
}

class Bench {
public:
    Bench(const engine::Template& plane, const FlightTestPlan& plan) : plane_(plane), plan_(plan) {}

    std::unique_ptr<TestFlight> Start(TestFlight::Start s)
    {
        s.boost = plan_.boost;
        s.weight = plan_.weight;
        return TestFlight::Create(plane_, s, 1940);
    }

    /// Maximum level speed (TAS) at `altitude`, searched from `guess`.
    float LevelSpeed(float altitude, float guess, float& alpha)
    {
        auto f = Start({.altitude = Flown(altitude), .tas = guess, .alpha = alpha});
        if (!f) return 0.0f;
        f->pilot.mode = Autopilot::Mode::Altitude;
        f->Fly(6.0f); // the engine and the trim settle
        const float settle = plan_.quick ? 3.0f : 4.0f, measure = plan_.quick ? 3.0f : 4.0f;
        auto excess = [&](float v) {
            f->SetSpeed(v);
            f->Fly(settle);
            f->SetSpeed(v);
            const float ps = ExcessPower(*f, measure);
            return ps;
        };
        const float v = FindRoot(excess, guess, 0.04f, 30.0f, 320.0f, plan_.quick ? 3 : 6, 0.1f);
        alpha = f->Data().angleOfAttack.Get();
        return v;
    }

    /// Steady climb rate (energy climb rate, m/s) at `altitude` holding `ias`.
    float ClimbRate(float altitude, float ias, float guessRate)
    {
        // Settled: the speed hold and the phugoid take tens of seconds to die away, and a
        // climb measured before biases it low.
        const float warm = plan_.quick ? 8.0f : 30.0f, measure = plan_.quick ? 3.0f : 4.0f;
        const float start = Flown(altitude) - guessRate * (warm + 0.5f * measure);
        const float tas = TasOf(ias, std::max(start, kLowest));
        const float path = std::asin(std::clamp(guessRate / tas, 0.0f, 0.9f)) * kRad2Deg;
        auto f = Start({.altitude = std::max(start, kLowest), .tas = tas, .alpha = 3.0f, .path = path});
        if (!f) return 0.0f;
        f->pilot.mode = Autopilot::Mode::Speed;
        f->pilot.ias = ias;
        f->Fly(warm);
        return ExcessPower(*f, measure);
    }

    /// Best climb at `altitude`: golden-section search of the climb speed.
    FlightTestResults::Climb BestClimb(float altitude, float lowIas, float highIas, float guessRate)
    {
        constexpr float r = 0.618034f;
        float a = lowIas, b = highIas;
        float c = b - r * (b - a), d = a + r * (b - a);
        float fc = ClimbRate(altitude, c, guessRate), fd = ClimbRate(altitude, d, guessRate);
        for (int i = 0; i < (plan_.quick ? 3 : 6); ++i) {
            if (fc > fd) {
                b = d;
                d = c;
                fd = fc;
                c = b - r * (b - a);
                fc = ClimbRate(altitude, c, guessRate);
            } else {
                a = c;
                c = d;
                fc = fd;
                d = a + r * (b - a);
                fd = ClimbRate(altitude, d, guessRate);
            }
        }
        return fc > fd ? FlightTestResults::Climb{altitude, fc, c} : FlightTestResults::Climb{altitude, fd, d};
    }

    /// 1-g stall speed (IAS) at 1,000 m, power off; `alpha` gets the stall angle.
    float Stall(bool flaps, float& alpha)
    {
        // Flaps down from below their limit speed, or they would tear off.
        const float startIas = flaps ? 58.0f : 75.0f;
        auto f = Start({.altitude = 1000.0f, .tas = TasOf(startIas, 1000.0f), .alpha = 6.0f, .throttle = 0.0f, .flaps = flaps});
        if (!f) return 0.0f;
        // Flown as the period's stall tests were: the speed bled off slowly (here the angle of
        // attack raised at a steady rate, power off) until the lift goes. Holding height instead
        // sets the speed and path loops hunting on a light elevator, and the hunt stalls early.
        // First settled level at the start speed, so that the slow pull starts from 1 g.
        f->pilot.mode = Autopilot::Mode::Altitude;
        f->pilot.altitude = 1000.0f;
        f->pilot.maxAlpha = 28.0f;
        f->Fly(kStallSettle);
        f->pilot.mode = Autopilot::Mode::Alpha;
        const float startAlpha = f->Data().angleOfAttack.Get(), startTime = f->Time();
        ObjectData& d = f->Data();
        float best = 1e9f, bestAlpha = 0.0f, saturated = 0.0f;
        f->Fly(120.0f, [&] {
            f->pilot.alpha = startAlpha + kStallAlphaRate * (f->Time() - startTime);
            const float n = d.gForce();
            // Near 1 g only, so the speed for 1 g at the same lift coefficient is close.
            if (n > 0.7f && n < 1.3f) {
                const float v = d.ias.Get() / std::sqrt(n);
                if (v < best) {
                    best = v;
                    bestAlpha = d.angleOfAttack.Get();
                }
            }
            // Lift is lost: the angle-of-attack goal pinned at its limit, or sinking fast.
            saturated = f->pilot.AlphaGoal() >= f->pilot.maxAlpha - 0.5f ? saturated + f->Step() : 0.0f;
            return d.vsp.Get() > -20.0f && saturated < 3.0f;
        });
        alpha = bestAlpha;
        return best < 1e8f ? best : 0.0f;
    }

    /// Sustained and instantaneous turn rates at 1,000 m and `tas`.
    FlightTestResults::Turn TurnAt(float tas, float maxG, float stallAlpha)
    {
        FlightTestResults::Turn t{tas, 0.0f, 0.0f};
        const float measure = plan_.quick ? 2.0f : 3.0f, settle = plan_.quick ? 2.0f : 3.0f;
        {
            // Each try is a fresh flight: a turn tried beyond the stall departs, and the
            // next try must not start from the wreck of it.
            float rate = 0.0f;
            auto excess = [&](float n2) {
                auto f = Start({.altitude = 1000.0f, .tas = tas, .alpha = 2.0f});
                if (!f) return -100.0f;
                f->pilot.mode = Autopilot::Mode::Altitude;
                f->pilot.altitude = 1000.0f;
                f->Fly(2.0f);
                f->pilot.bank = std::acos(1.0f / std::sqrt(n2)) * kRad2Deg;
                f->Fly(settle);
                f->SetSpeed(tas);
                const float e0 = f->EnergyHeight(), t0 = f->Time();
                float turned = 0.0f, last = HeadingOf(*f), drift = 0.0f;
                bool pinned = false;
                f->Fly(measure, [&] {
                    drift = std::max(drift, std::fabs(f->Data().altitude.Get() - 1000.0f));
                    pinned = pinned || f->pilot.AlphaGoal() >= f->pilot.maxAlpha - 0.5f;
                    const float h = HeadingOf(*f);
                    float delta = h - last;
                    if (delta > 180.0f) delta -= 360.0f;
                    if (delta < -180.0f) delta += 360.0f;
                    turned += delta;
                    last = h;
                    return true;
                });
                const float dt = std::max(f->Time() - t0, 1e-3f);
                rate = std::fabs(turned) / dt;
                // Not held level (past the stall, a spiral): far below zero.
                if (pinned || drift > 60.0f) return -50.0f;
                return (f->EnergyHeight() - e0) / dt;
            };
            if (excess(1.0f) > 0.0f) {
                const float n2 = FindRoot(excess, 1.3f, 0.25f, 1.0f, maxG * maxG, plan_.quick ? 4 : 8, 0.02f);
                // The rate actually flown at the bank found, if it holds level there.
                t.sustained = excess(n2) > -50.0f ? rate : 0.0f;
            }
        }
        {
            auto f = Start({.altitude = 1000.0f, .tas = tas, .alpha = 2.0f});
            if (!f) return t;
            f->pilot.mode = Autopilot::Mode::Altitude;
            f->pilot.altitude = 1000.0f;
            f->Fly(2.0f);
            f->SetSpeed(tas);
            ObjectData& d = f->Data();
            f->pilot.mode = Autopilot::Mode::Alpha;
            f->pilot.alpha = f->pilot.AlphaGoal();
            float nMax = 1.0f, sinceMax = 0.0f, n = d.truegForce();
            const float start = f->Time();
            f->Fly(4.0f, [&] {
                // Pull at 10°/s until the load stops growing (the wing's maximum lift or
                // the elevator's authority), holding back at the load limit.
                n += (d.truegForce() - n) * std::min(f->Step() / 0.1f, 1.0f); // 0.1 s filter
                sinceMax = (n > 0.97f * nMax || nMax < 1.3f) ? 0.0f : sinceMax + f->Step();
                nMax = std::max(nMax, n);
                if (n < maxG) f->pilot.alpha = std::min(stallAlpha, f->pilot.alpha + 10.0f * f->Step());
                return d.tas.Get() > 0.9f * tas && sinceMax < 0.3f && f->Time() - start < 4.0f;
            });
            nMax = std::min(nMax, maxG);
            t.instantaneous = kG * std::sqrt(std::max(nMax * nMax - 1.0f, 0.0f)) / tas * kRad2Deg;
        }
        return t;
    }

    /// Mean roll rate with full aileron (+1 right, −1 left) over 30°…120° of roll at `ias`.
    float Roll(float direction, float ias)
    {
        const float tas = TasOf(ias, 1000.0f);
        auto f = Start({.altitude = 1000.0f, .tas = tas, .alpha = 2.0f});
        if (!f) return 0.0f;
        f->pilot.mode = Autopilot::Mode::Altitude;
        f->pilot.altitude = 1000.0f;
        f->Fly(4.0f);
        f->SetSpeed(tas);
        ObjectData& d = f->Data();
        f->pilot.alpha = f->pilot.AlphaGoal();
        f->pilot.mode = Autopilot::Mode::Alpha;
        f->pilot.fixedRoll = true;
        f->pilot.roll = direction;
        float rolled = 0.0f, last = -d.bankAngle.Get(), t30 = -1.0f, t120 = -1.0f;
        f->Fly(10.0f, [&] {
            float b = -d.bankAngle.Get(), delta = b - last;
            if (delta > 180.0f) delta -= 360.0f;
            if (delta < -180.0f) delta += 360.0f;
            last = b;
            const float before = rolled;
            rolled += delta * direction;
            // Crossing times interpolated within the step.
            auto crossing = [&](float angle) { return f->Time() - f->Step() * (rolled - angle) / std::max(rolled - before, 1e-6f); };
            if (t30 < 0.0f && rolled >= 30.0f) t30 = crossing(30.0f);
            if (t120 < 0.0f && rolled >= 120.0f) t120 = crossing(120.0f);
            return t120 < 0.0f;
        });
        return (t30 >= 0.0f && t120 > t30) ? 90.0f / (t120 - t30) : 0.0f;
    }

    /// Highest load factor of a full-elevator pull from level flight at `ias`, 1,000 m.
    float FullPull(float ias)
    {
        const float tas = TasOf(ias, 1000.0f);
        auto f = Start({.altitude = 1000.0f, .tas = tas, .alpha = 1.0f});
        if (!f) return 0.0f;
        f->pilot.mode = Autopilot::Mode::Altitude;
        f->pilot.altitude = 1000.0f;
        f->Fly(3.0f);
        f->SetSpeed(tas);
        f->pilot.fixedPitch = true;
        f->pilot.pitch = 1.0f;
        f->pilot.bank = 0.0f;
        ObjectData& d = f->Data();
        float n = d.truegForce(), nMax = n;
        // The peak comes within a second or two, before the speed has bled off much.
        f->Fly(2.0f, [&] {
            n += (d.truegForce() - n) * std::min(f->Step() / 0.1f, 1.0f); // 0.1 s filter
            nMax = std::max(nMax, n);
            return true;
        });
        return nMax;
    }

    /// Weight flown and the body's principal moments of inertia.
    void Airframe(FlightTestResults& r)
    {
        auto f = Start({.altitude = 1000.0f, .tas = 100.0f});
        if (!f) return;
        r.weight = f->Weight();
        r.inertia = f->Aircraft().rb->InertiaTensor();
    }

    /// Time from sea level to 5,000 m on the best-climb speeds of `climb`.
    float TimeTo5000(const std::vector<FlightTestResults::Climb>& climb)
    {
        if (climb.empty() || climb.front().rate <= 0.0f) return 0.0f;
        auto iasAt = [&](float h) {
            if (h <= climb.front().altitude) return climb.front().ias;
            for (size_t i = 1; i < climb.size(); ++i)
                if (h <= climb[i].altitude) {
                    const float t = (h - climb[i - 1].altitude) / (climb[i].altitude - climb[i - 1].altitude);
                    return climb[i - 1].ias + (climb[i].ias - climb[i - 1].ias) * t;
                }
            return climb.back().ias;
        };
        const float ias0 = climb.front().ias;
        const float tas = TasOf(ias0, kLowest);
        const float path = std::asin(std::clamp(climb.front().rate / tas, 0.0f, 0.9f)) * kRad2Deg;
        auto f = Start({.altitude = kLowest, .tas = tas, .alpha = 3.0f, .path = path});
        if (!f) return 0.0f;
        f->pilot.mode = Autopilot::Mode::Speed;
        f->pilot.ias = ias0;
        ObjectData& d = f->Data();
        bool reached = false;
        f->Fly(1800.0f, [&] {
            f->pilot.ias = iasAt(d.altitude.Get());
            reached = d.altitude.Get() >= 5000.0f;
            return !reached;
        });
        return reached ? f->Time() + kLowest / climb.front().rate : 0.0f;
    }

private:
    const engine::Template& plane_;
    const FlightTestPlan& plan_;
};

} // namespace

FlightTestResults FlyTestPoints(const engine::Template& plane, const FlightTestPlan& plan)
{
    FlightTestResults r;
    Bench bench(plane, plan);
    std::string refused;
    auto probe = TestFlight::Create(plane, {}, 1, &refused);
    if (!probe) {
        r.notes.push_back("cannot fly: " + refused);
        return r;
    }
    const float maxG = probe->Aircraft().maxG;
    r.hasFlaps = probe->Aircraft().flaps != nullptr;
    // The level-speed search starts near the type's top speed: from a guess far above it a
    // heavy, slow-answering bomber is still pitching when its short measurements are taken.
    const float firstGuess = std::min(160.0f, 1.3f * probe->Aircraft().cruiseSpeed);
    probe.reset();

    r.stallClean = bench.Stall(false, r.stallAlpha);
    float flapsAlpha = 0.0f;
    r.stallFlaps = r.hasFlaps ? bench.Stall(true, flapsAlpha) : r.stallClean;
    if (!r.hasFlaps) r.notes.push_back("the template has no flap system: the flaps stall speed is the clean one");
    const float stallIas = r.stallClean > 10.0f ? r.stallClean : 50.0f;

    // The altitudes: every step up to the ceiling, and the references' own.
    std::vector<float> altitudes;
    for (float h = 0.0f; h <= plan.maxAltitude + 1.0f; h += plan.altitudeStep) altitudes.push_back(h);
    for (float h : plan.extraAltitudes)
        if (h >= 0.0f && h <= plan.maxAltitude) altitudes.push_back(h);
    std::sort(altitudes.begin(), altitudes.end());
    altitudes.erase(std::unique(altitudes.begin(), altitudes.end(), [](float a, float b) { return std::fabs(a - b) < 1.0f; }),
                    altitudes.end());

    float guess = firstGuess, alpha = 1.0f, rateGuess = 15.0f;
    float lastGridRate = 0.0f, lastGridAltitude = 0.0f, previousGridRate = 0.0f, previousGridAltitude = 0.0f;
    for (float h : altitudes) {
        const float vmax = bench.LevelSpeed(h, guess, alpha);
        const float vmaxIas = vmax * std::sqrt(RelativeDensity(Flown(h)));
        if (vmax <= 0.0f) break;
        const auto climb = bench.BestClimb(h, stallIas * 1.15f, std::max(stallIas * 1.3f, vmaxIas * 0.85f), rateGuess);
        if (climb.rate <= 0.0f && h > 0.0f) {
            // Above the absolute ceiling: no level flight either, and the failed try's rate is
            // no figure to interpolate towards: the last two grid points' slope carries on.
            if (r.serviceCeiling == 0.0f && lastGridRate > 0.5f) {
                const float slope = lastGridAltitude > previousGridAltitude
                                        ? (previousGridRate - lastGridRate) / (lastGridAltitude - previousGridAltitude)
                                        : 0.0f;
                const float reach = slope > 0.0f ? (lastGridRate - 0.5f) / slope : h - lastGridAltitude;
                r.serviceCeiling = lastGridAltitude + std::min(reach, h - lastGridAltitude);
            }
            break;
        }
        r.levelSpeed.push_back({h, vmax});
        r.climb.push_back(climb);
        std::fprintf(stderr, "  %6.0f m: %6.1f km/h, climb %5.1f m/s at %5.1f km/h IAS\n", h, vmax * 3.6f, climb.rate,
                     climb.ias * 3.6f);
        guess = vmax * 1.02f;
        rateGuess = std::max(climb.rate, 1.0f);
        const bool onGrid = std::fmod(h, plan.altitudeStep) < 1.0f;
        if (onGrid) {
            if (r.serviceCeiling == 0.0f && climb.rate < 0.5f && lastGridRate >= 0.5f)
                r.serviceCeiling = lastGridAltitude + (h - lastGridAltitude) * (lastGridRate - 0.5f) / (lastGridRate - climb.rate);
            previousGridRate = lastGridRate;
            previousGridAltitude = lastGridAltitude;
            lastGridRate = climb.rate;
            lastGridAltitude = h;
            if (climb.rate < 0.5f) break;
        }
    }
    if (r.serviceCeiling == 0.0f) r.notes.push_back("the service ceiling is above the highest altitude flown");

    r.timeTo5000 = bench.TimeTo5000(r.climb);

    // Turns at 1,000 m from just above the stall to near the top speed there.
    float vmax1000 = 0.0f;
    for (const auto& l : r.levelSpeed)
        if (std::fabs(l.altitude - 1000.0f) < 1.0f) vmax1000 = l.tas;
    if (vmax1000 <= 0.0f && !r.levelSpeed.empty()) vmax1000 = r.levelSpeed.front().tas;
    const float low = TasOf(stallIas * 1.25f, 1000.0f), high = vmax1000 * 0.95f;
    const float turnAlpha = 30.0f; // the pull stops by itself at the maximum load
    for (int i = 0; i < plan.turnSpeeds && high > low; ++i) {
        const float v = low + (high - low) * float(i) / float(std::max(plan.turnSpeeds - 1, 1));
        const auto t = bench.TurnAt(v, maxG, turnAlpha);
        r.turns.push_back(t);
        r.sustainedTurn = std::max(r.sustainedTurn, t.sustained);
        r.instantaneousTurn = std::max(r.instantaneousTurn, t.instantaneous);
    }

    r.rollRight = bench.Roll(1.0f, 300.0f / 3.6f);
    r.rollLeft = bench.Roll(-1.0f, 300.0f / 3.6f);
    r.roll500Right = bench.Roll(1.0f, 500.0f / 3.6f);
    r.roll500Left = bench.Roll(-1.0f, 500.0f / 3.6f);
    r.g600 = bench.FullPull(600.0f / 3.6f);
    bench.Airframe(r);
    return r;
}

} // namespace vyr::app
