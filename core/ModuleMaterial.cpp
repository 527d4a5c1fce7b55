#include "core/ModuleMaterial.h"

namespace vyr {

const ModuleMaterial& ModuleMaterial::Default()
{
    static const ModuleMaterial material;
    return material;
}

bool ModuleMaterial::FromJson(const nlohmann::json& j, ModuleMaterial& out, std::string& error)
{
    if (!j.is_object()) return error = "expected a material object", false;
    ModuleMaterial m;
    using engine::FieldRange;
    using engine::ReadPart;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string key = "\"" + it.key() + "\"";
        std::string e;
        bool ok = true;
        // Hit points, a chance, millimetres of armour plate.
        if (key == "\"hp\"") ok = ReadPart(*it, key, m.hp, FieldRange::Positive(1e7), e);
        else if (key == "\"hpPerSq\"") ok = ReadPart(*it, key, m.hpPerSq, FieldRange::NonNegative(1e6), e);
        else if (key == "\"ignitable\"") ok = ReadPart(*it, key, m.ignitable, FieldRange{}, e);
        else if (key == "\"burningChance\"") ok = ReadPart(*it, key, m.burningChance, FieldRange::Fraction(), e);
        else if (key == "\"burningEffect\"") ok = ReadPart(*it, key, m.burningEffect, FieldRange{}, e);
        else if (key == "\"armor\"") ok = ReadPart(*it, key, m.armor, FieldRange::NonNegative(1000), e);
        else if (key == "\"totalThickness\"") ok = ReadPart(*it, key, m.totalThickness, FieldRange::NonNegative(1000), e);
        else ok = (e = key + ": unknown field", false);
        if (!ok) return error = "material field " + e, false;
    }
    // Hit points divide every damage: a material without them would make modules
    // indestructible or destroy them at the first touch.
    if (!(m.hp > 0.0f)) return error = "material field \"hp\": must be above 0", false;
    out = std::move(m);
    return true;
}

nlohmann::json ModuleMaterial::ToJson() const
{
    return {{"hp", hp},       {"hpPerSq", hpPerSq},         {"ignitable", ignitable},
            {"burningChance", burningChance}, {"burningEffect", burningEffect},
            {"armor", armor}, {"totalThickness", totalThickness}};
}

} // namespace vyr
