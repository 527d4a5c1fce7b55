#pragma once
// The surface of a collider: how it grips and bounces, and the surface name that
// hit effects look up ("Metal", "Grass", "Water"...). A value type: colliders keep
// their own copy, so changing a shared preset later does not reach them.
//
// Two touching surfaces combine by the mean of their values.
// Template form: { "name": "Metal", "friction": 0.6, "bounciness": 0.1 }.

#include "engine/scene/FieldCodec.h"

#include <string>

namespace engine {

struct PhysicsMaterial {
    std::string name;         ///< surface name for hit effects; "" for none
    float friction = 0.6f;    ///< Coulomb friction coefficient, >= 0
    float bounciness = 0.0f;  ///< restitution, 0 (none) .. 1 (fully elastic)
};

template <>
struct FieldCodec<PhysicsMaterial> {
    static const char* TypeName() { return "physics material {name, friction, bounciness}"; }
    static bool Read(const nlohmann::json& j, PhysicsMaterial& m, const FieldContext& c, std::string& error)
    {
        if (!j.is_object()) return error = "expected an object {name, friction, bounciness}", false;
        PhysicsMaterial out = m;
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::string e;
            if (it.key() == "name") {
                if (!FieldCodec<std::string>::Read(*it, out.name, c, e)) return error = "name: " + e, false;
            } else if (it.key() == "friction") {
                if (!ReadPart(*it, it.key(), out.friction, FieldRange::NonNegative(100), error)) return false;
            } else if (it.key() == "bounciness") {
                if (!ReadPart(*it, it.key(), out.bounciness, FieldRange::Fraction(), error)) return false;
            } else {
                return error = "unknown key \"" + it.key() + "\"", false;
            }
        }
        m = out;
        return true;
    }
    static nlohmann::json Write(const PhysicsMaterial& m, const FieldContext&)
    {
        return {{"name", m.name}, {"friction", m.friction}, {"bounciness", m.bounciness}};
    }
};

} // namespace engine
