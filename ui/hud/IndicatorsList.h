#pragma once
// IndicatorsList: the text block of flight read-outs for one station (pilot,
// gunner, bombardier). Nine lines may be shown; each is configured per station and
// then kept only if the player's stored setting for it is 1:
//   "GSP" ground speed (default 1), "IAS" indicated airspeed (0), "ROC" climb
//   rate (0), "ALT" altitude above sea level (1), "THR" throttle or BOOST (1),
//   "AMMO" rounds left (1), "GFR" load factor (0), "HDG" heading (0),
//   "TEMP" the first engine's water and oil temperatures (1).
// Speeds, climb rate and altitude are shown in the player's units (UnitsConverter).
//
// Ammunition: the count goes through `readGun`, which answers, for one gun listed on
// the aircraft, whether the gun is still on it (not on debris, not destroyed) and its
// rounds (magazine plus a live round in the chamber) and spare magazines. Guns that
// are no longer on the aircraft count for nothing; with no gun left of a group, the
// group's part of the line is left out, and with no reader the whole line is. The
// default reader asks the gun itself (owner, AmmoCount); guns have no magazine store
// of their own yet, so it reports none.
//
// Text() allocates only while its buffer grows (call it once a frame).

#include "engine/store/SettingsStore.h"

#include <functional>
#include <span>
#include <string>

namespace vyr {

class Gun;
class VyrAircraft;

class IndicatorsList {
public:
    /// What the read-out needs of one gun.
    struct GunAmmo {
        bool onAircraft = false; ///< still part of the aircraft: not on debris, not destroyed
        int rounds = 0;          ///< in the magazine, plus one chambered live round
        int magazines = -1;      ///< spare magazines in its store; −1 without a store
    };
    /// How a gun is read (see the banner); tests put their own.
    static std::function<GunAmmo(const Gun&, const VyrAircraft&)> readGun;
    /// The default reader.
    static GunAmmo ReadGun(const Gun& gun, const VyrAircraft& aircraft);

    bool gsp = true, ias = true, roc = true, alt = true, thr = true, ammo = true, gfr = true, hdg = true, temp = true;

    /// Each flag stays true only if it is true and the stored integer under its key is 1
    /// (keys and defaults in the banner). A null store keeps the defaults' choice.
    void ReadSettings(const engine::SettingsStore* store);

    /// The read-out block for `aircraft`, each line ending in a line break.
    const std::string& Text(const VyrAircraft& aircraft);

    /// "THR : BOOST" with boost on, else "THR : " + whole percent of throttle (0…1) + " %".
    static void AppendThrottle(std::string& out, float throttle, bool boost);
    /// "<label> : " + rounds of the guns still on the aircraft, " | " + spare magazines of
    /// the first of them when it has a store, then " ". Nothing when no gun is left.
    static void AppendAmmo(std::string& out, const char* label, std::span<Gun* const> guns, const VyrAircraft& aircraft);

private:
    std::string text_;
};

} // namespace vyr
