/*
 * Builds one station's read-out as a single text, started afresh in a member string on each Text()
 * call. ReadSettings narrows the line flags beforehand; Text() then tests them in a fixed order,
 * taking flight data from ObjectData, throttle and guns from the aircraft and temperatures from
 * its first engine. Gun counts pass through the replaceable readGun hook, so AppendAmmo only sums
 * and formats.
 */
#include "ui/hud/IndicatorsList.h"

#include "core/ObjectData.h"
#include "aircraft/VyrAircraft.h"
#include "flight/Engine.h"
#include "ui/UnitsConverter.h"
#include "ui/hud/HudText.h"
#include "weapons/Gun.h"

#include <cmath>

namespace vyr {

namespace {

struct Flag {
    const char* key;
    int defaultValue;
    bool IndicatorsList::*flag;
};

constexpr Flag kFlags[] = {
    {"GSP", 1, &IndicatorsList::gsp}, {"IAS", 0, &IndicatorsList::ias},   {"ROC", 0, &IndicatorsList::roc},
    {"ALT", 1, &IndicatorsList::alt}, {"THR", 1, &IndicatorsList::thr},   {"AMMO", 1, &IndicatorsList::ammo},
    {"GFR", 0, &IndicatorsList::gfr}, {"HDG", 0, &IndicatorsList::hdg},   {"TEMP", 1, &IndicatorsList::temp},
};

void AppendQuantity(std::string& out, const char* label, float value, const UnitsConverter::Usage& usage)
{
    out += label;
    out += " : ";
    // Converts before rounding: with a multiplier of 3.6, 100.2 becomes 360.72 and reads 361.
    hud::AppendRounded(out, double(value) * double(usage.Multiplier()));
    out += ' ';
    out += usage.Symbol();
    out += '\n';
}

} // namespace

std::function<IndicatorsList::GunAmmo(const Gun&, const VyrAircraft&)> IndicatorsList::readGun = IndicatorsList::ReadGun;

IndicatorsList::GunAmmo IndicatorsList::ReadGun(const Gun& gun, const VyrAircraft& aircraft)
{
    // The aircraft's own firing test: a gun torn off with its wing belongs to the debris.
    const bool aboard = gun.vyrObject == static_cast<const VyrObject*>(&aircraft);
    // Only a gun still aboard is asked for its count. The -1 makes AppendAmmo leave out the " | "
    // part.
    return {aboard, aboard ? gun.AmmoCount() : 0, -1};
}

void IndicatorsList::ReadSettings(const engine::SettingsStore* store)
{
    for (const Flag& f : kFlags) {
        const int stored = store ? store->GetInt(f.key, f.defaultValue) : f.defaultValue;
        // A flag can only be switched off here. A line the station leaves out stays out whatever
        // is stored, and a second call cannot bring back a line that an earlier one removed.
        this->*f.flag = this->*f.flag && stored == 1;
    }
}

void IndicatorsList::AppendThrottle(std::string& out, float throttle, bool boost)
{
    out += "THR : ";
    if (boost) {
        out += "BOOST";
        return;
    }
    hud::AppendRounded(out, double(throttle) * 100.0);
    out += " %";
}

void IndicatorsList::AppendAmmo(std::string& out, const char* label, std::span<Gun* const> guns, const VyrAircraft& aircraft)
{
    if (!readGun) return;
    long long rounds = 0;
    int magazines = -1;
    bool any = false;
    for (const Gun* gun : guns) {
        if (!gun) continue;
        const GunAmmo a = readGun(*gun, aircraft);
        if (!a.onAircraft) continue;
        if (!any) magazines = a.magazines; // the first gun still aboard speaks for the store
        any = true;
        rounds += std::max(0, a.rounds);
    }
    // Returning before the label is written lets Text() tell from the string's length that the
    // group is absent.
    if (!any) return;
    out += label;
    out += " : ";
    hud::AppendInt(out, rounds);
    if (magazines >= 0) {
        out += " | ";
        hud::AppendInt(out, magazines);
    }
    out += ' ';
}

const std::string& IndicatorsList::Text(const VyrAircraft& aircraft)
{
    std::string& out = text_;
    // Keeps the capacity for reuse. The reference returned earlier shows the new text after this
    // call.
    out.clear();
    ObjectData* data = aircraft.data;
    if (data) {
        if (gsp) AppendQuantity(out, "GSP", data->gsp.Get(), UnitsConverter::speed);
        if (ias) AppendQuantity(out, "IAS", data->ias.Get(), UnitsConverter::speed);
        if (roc) AppendQuantity(out, "ROC", data->vsp.Get(), UnitsConverter::climbRate);
        if (alt) AppendQuantity(out, "ALT", data->altitude.Get(), UnitsConverter::altitude);
    }
    if (thr) {
        AppendThrottle(out, aircraft.throttle, aircraft.boost);
        out += '\n';
    }
    if (ammo) {
        // Both groups share one line, so the break is added once after them, and not at all when
        // neither wrote anything.
        const size_t before = out.size();
        AppendAmmo(out, "PRM", aircraft.primaries, aircraft);
        AppendAmmo(out, "SCD", aircraft.secondaries, aircraft);
        if (out.size() != before) out += '\n';
    }
    if (data && gfr) {
        out += "GFR : ";
        // Rounds up to the next tenth, not to the nearest: 1.01 becomes 10.1, then 11, and reads
        // 1.1.
        hud::AppendFixed(out, std::ceil(double(data->gForce()) * 10.0) / 10.0, 1);
        out += " G\n";
    }
    if (data && hdg) {
        out += "HDG : ";
        // Already whole after ceil, so AppendRounded only formats it: 12.1 reads 13.
        hud::AppendRounded(out, std::ceil(double(data->heading.Get())));
        out += " \n";
    }
    if (temp && !aircraft.engines.empty() && aircraft.engines.front()) {
        const Engine& engine = *aircraft.engines.front();
        out += "WTR : ";
        hud::AppendFixed(out, engine.waterTemperature, 1);
        // The literal is split before the C because C is a hex digit and would otherwise be read
        // as part of the \xB0 escape. The two bytes are the degree sign in UTF-8.
        out += " \xC2\xB0" "C\nOIL : ";
        hud::AppendFixed(out, engine.oilTemperature, 1);
        out += " \xC2\xB0" "C\n";
    }
    return out;
}

} // namespace vyr
