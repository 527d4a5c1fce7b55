#include "weapons/GunPreset.h"

#include "engine/assets/JsonReader.h"

namespace vyr {

GunPreset::GunPreset() : ammunition(std::make_shared<const AmmunitionPreset>()) {}

GunPreset GunPreset::Load(const engine::JsonReader& r, const AmmunitionSource& source)
{
    GunPreset g;
    r.Read("designation", g.designation);
    r.Read("source", g.source);
    r.Read("notes", g.notes);
    r.ReadInRange("mass", g.mass, 0.0f, 1000.0f);
    if (r.Required("ammunition", g.ammunitionId) && source) {
        std::string why;
        if (auto a = source(g.ammunitionId, why))
            g.ammunition = std::move(a);
        else
            r.Error("ammunition", "\"" + g.ammunitionId + "\" cannot be loaded (" + why + "); fires plain rounds");
    }
    r.Read("openBolt", g.openBolt);
    r.Read("boltCatch", g.boltCatch);
    r.Read("fullAuto", g.fullAuto);
    r.ReadInRange("fireRate", g.fireRate, 1.0f, 6000.0f);
    r.ReadInRange("dispersion", g.dispersion, 0.0f, 10.0f);
    r.ReadInRange("temperaturePerShot", g.temperaturePerShot, 0.0f, 100.0f);
    r.ReadInRange("coolingFactor", g.coolingFactor, 0.0f, 10.0f);
    r.ReadInRange("cyclingTime", g.cyclingTime, 0.0f, 10.0f);
    r.Read("fireFX", g.fireFX);
    r.ReportUnknownFields({"designation", "source", "notes", "sources", "mass", "ammunition", "openBolt", "boltCatch",
                           "fullAuto", "fireRate", "dispersion", "temperaturePerShot", "coolingFactor",
                           "cyclingTime", "fireFX"});
    return g;
}

} // namespace vyr
