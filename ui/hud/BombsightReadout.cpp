/*
 * Composes the bombardier's text block from the aircraft's sight, bay and loads, and counts the
 * bombs and rockets left. Text refills one member string and returns a reference to it, so the
 * next call on the same readout overwrites what an earlier caller still holds.
 */
#include "ui/hud/BombsightReadout.h"

#include "aircraft/BombardierSeat.h"
#include "aircraft/VyrAircraft.h"
#include "ui/UnitsConverter.h"
#include "ui/hud/HudText.h"
#include "ui/hud/SystemsReadout.h"
#include "weapons/OrdnanceLoad.h"

namespace vyr {

namespace {

// Sums positions not yet passed by fireIndex, adding the paired load where there is one. With 4
// positions each and indices 1 and 0 the result is 3 + 4 = 7. Each difference stops at 0, so one
// load cannot reduce another's count.
int Left(const std::vector<OrdnanceLoad*>& loads)
{
    int n = 0;
    for (const OrdnanceLoad* l : loads) {
        if (!l) continue;
        n += std::max(l->Positions() - l->fireIndex, 0);
        if (l->symmetrical) n += std::max(l->symmetrical->Positions() - l->symmetrical->fireIndex, 0);
    }
    return n;
}

const char* ModeWord(int mode)
{
    switch (mode) {
    case 0: return "AUTO";
    case 1: return "FREE";
    default: return "GROUND LOCK";
    }
}

} // namespace

int BombsLeft(const VyrAircraft& aircraft) { return Left(aircraft.bombs); }
int RocketsLeft(const VyrAircraft& aircraft) { return Left(aircraft.rockets); }

const std::string& BombsightReadout::Text(const VyrAircraft& aircraft)
{
    std::string& out = text_;
    out.clear();
    const BombardierSeat* sight = aircraft.bombSight;
    if (!sight) return out;
    out += "SIGHT : ";
    hud::AppendFixed(out, sight->angle, 1);
    out += " deg  RELEASE : ";
    hud::AppendFixed(out, sight->dropAngle, 1);
    out += " deg\nTRAVERSE : ";
    hud::AppendFixed(out, sight->sideAngle, 1);
    out += " deg\nHEIGHT : ";
    // The setting is multiplied into the player's chosen unit, so number and symbol must come from
    // the same converter.
    hud::AppendRounded(out, double(sight->relativeAltSetting) * double(UnitsConverter::altitude.Multiplier()));
    out += ' ';
    out += UnitsConverter::altitude.Symbol();
    out += "  GS : ";
    hud::AppendRounded(out, double(sight->speedSetting) * double(UnitsConverter::speed.Multiplier()));
    out += ' ';
    out += UnitsConverter::speed.Symbol();
    out += "\nMODE (V) : ";
    out += ModeWord(sight->viewMode);
    out += "\nSTICK (G, F) : ";
    hud::AppendInt(out, sight->Amount());
    out += " x ";
    hud::AppendFixed(out, sight->Interval(), 2);
    out += " s\n";
    if (aircraft.bombBay) SystemsReadout::AppendSystem(out, "BOMB BAY (B)", *aircraft.bombBay, "OPEN", "SHUT");
    out += "BOMBS : ";
    hud::AppendInt(out, BombsLeft(aircraft));
    out += sight->releaseSequence ? "  RELEASING\n" : "  (Enter: stick, Space: one)\n";
    return out;
}

} // namespace vyr
