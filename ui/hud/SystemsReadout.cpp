/*
 * Writes the pilot's aircraft systems as a block of text, one system per line. Text clears its
 * kept buffer, walks the systems the aircraft has in a fixed order and hands each moving one to
 * AppendSystem, which picks a word, a percentage or the damage notice. Engines, bombs, rockets and
 * fuel are written by Text itself. The returned reference points at that buffer, so the next call
 * overwrites it.
 */
#include "ui/hud/SystemsReadout.h"

#include "ui/hud/BombsightReadout.h"

#include "core/AircraftSystem.h"
#include "aircraft/VyrAircraft.h"
#include "flight/FuelTank.h"
#include "flight/HydraulicSystem.h"
#include "ui/UnitsConverter.h"
#include "ui/hud/HudText.h"

#include <algorithm>
#include <cmath>

namespace vyr {

namespace {

const char* EnginesWord(VyrAircraft::EnginesState state)
{
    switch (state) {
    case VyrAircraft::EnginesState::Destroyed: return "DESTROYED";
    case VyrAircraft::EnginesState::Off: return "OFF";
    case VyrAircraft::EnginesState::On: return "ON";
    case VyrAircraft::EnginesState::Mixed: return "MIXED";
    }
    return "?";
}

} // namespace

void SystemsReadout::AppendSystem(std::string& out, const char* label, const AircraftSystem& system, const char* lowered,
                                  const char* raised)
{
    out += label;
    out += " : ";
    // Other kinds of system give a null cast and go straight to the state.
    const auto* hydraulics = dynamic_cast<const HydraulicSystem*>(&system);
    if (hydraulics && hydraulics->disabled) {
        out += "DAMAGED\n";
        return;
    }
    const float state = system.State();
    // Flaps pass two empty words, so even their end positions print as numbers: state 0.25 gives
    // 25 %.
    const bool words = lowered[0] != '\0' || raised[0] != '\0';
    if (words && state >= 1.0f) {
        out += lowered;
    } else if (words && state <= 0.0f) {
        out += raised;
    } else {
        hud::AppendRounded(out, double(state) * 100.0);
        out += " %";
    }
    out += '\n';
}

const std::string& SystemsReadout::Text(const VyrAircraft& aircraft)
{
    std::string& out = text_;
    out.clear();
    if (aircraft.gear) AppendSystem(out, "GEAR", *aircraft.gear, "DOWN", "UP");
    if (aircraft.flaps) AppendSystem(out, "FLAPS", *aircraft.flaps, "", "");
    if (aircraft.cannopy) AppendSystem(out, "CANOPY", *aircraft.cannopy, "OPEN", "SHUT");
    if (aircraft.airBrakes) AppendSystem(out, "AIRBRAKES", *aircraft.airBrakes, "OUT", "IN");
    if (aircraft.bombBay) AppendSystem(out, "BOMB BAY", *aircraft.bombBay, "OPEN", "SHUT");
    if (!aircraft.engines.empty()) {
        out += aircraft.engines.size() > 1 ? "ENGINES : " : "ENGINE : ";
        out += EnginesWord(aircraft.enginesState);
        out += '\n';
    }
    float fuel = 0.0f, capacity = 0.0f;
    for (const FuelTank* tank : aircraft.fuelTanks) {
        if (!tank) continue;
        // Clamping per tank keeps a negative amount from lowering the sum of the others.
        fuel += std::max(0.0f, tank->CurrentAmount());
        capacity += std::max(0.0f, tank->capacity);
    }
    if (!aircraft.bombs.empty()) {
        out += "BOMBS : ";
        hud::AppendInt(out, BombsLeft(aircraft));
        out += '\n';
    }
    if (!aircraft.rockets.empty()) {
        out += "ROCKETS : ";
        hud::AppendInt(out, RocketsLeft(aircraft));
        out += '\n';
    }
    // A zero capacity skips the line, which also keeps the share from dividing by zero. With 300
    // left of 400 the share is 75 %; only the amount is converted, as the ratio has no unit.
    if (capacity > 0.0f) {
        out += "FUEL : ";
        hud::AppendRounded(out, double(fuel) * double(UnitsConverter::mass.Multiplier()));
        out += ' ';
        out += UnitsConverter::mass.Symbol();
        out += "  ";
        hud::AppendRounded(out, 100.0 * double(fuel) / double(capacity));
        out += " %\n";
    }
    return out;
}

} // namespace vyr
