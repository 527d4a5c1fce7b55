#pragma once
// GunPreset: the design data of one gun model (content/guns/*.json), shared
// read-only by every gun of the model.
//
// A preset file:
//   { "designation": "…", "source": "…", "notes": "…", "sources": { field: "…" },
//     "mass": kg, "ammunition": "ammunition/<id>", "openBolt": bool, "boltCatch": bool,
//     "fullAuto": bool, "fireRate": rounds/min, "dispersion": degrees,
//     "temperaturePerShot": degrees, "coolingFactor": 1/s, "cyclingTime": s,
//     "fireFX": effect id of the muzzle flash }
// Problems are reported with the file and field and the field keeps its default; an
// ammunition id that cannot be loaded is reported and the gun fires the default
// plain rounds.

#include "weapons/AmmunitionPreset.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class JsonReader;
}

namespace vyr {

class GunPreset {
public:
    std::string designation = "Gun"; ///< the model's name ("MP40" fires only through a bomb bay)
    std::string source, notes;
    float mass = 20.0f;              ///< kg: the gun without its ammunition
    std::string ammunitionId;        ///< content id of the cartridge
    std::shared_ptr<const AmmunitionPreset> ammunition; ///< never null
    bool openBolt = false;           ///< fires as the bolt closes from the rear
    bool boltCatch = false;          ///< the bolt stays open after the last round
    bool fullAuto = true;            ///< false: one round per trigger press
    float fireRate = 600.0f;         ///< rounds per minute
    float dispersion = 0.05f;        ///< degrees: largest deviation of a round from the barrel
    float temperaturePerShot = 5.0f; ///< degrees of barrel heating per shot
    float coolingFactor = 0.05f;     ///< 1/s
    float cyclingTime = 0.3f;        ///< s: a pull of the bolt to the rear by hand
    std::string fireFX;              ///< effect id of the muzzle flash ("" for none): one particle per shot

    GunPreset();

    /// Resolves an ammunition id; null (with the reasons in the reader's report) when it
    /// cannot be loaded.
    using AmmunitionSource =
        std::function<std::shared_ptr<const AmmunitionPreset>(std::string_view id, std::string& why)>;
    static GunPreset Load(const engine::JsonReader& r, const AmmunitionSource& source);
};

} // namespace vyr
