#pragma once
// BoundedAirframe: an airframe part whose geometry is its bounding box (fuselage
// sections, the nose, spars, gear doors, bomb bays, air brakes). Its quad lies in
// the box's widest plane: flat (span along local x) when the box is wider than
// tall, upright (span along local y) otherwise, with the chord along local z.
// Without an airfoil it flies on a flat-plate model shaped by the box:
// SimpleCoefficients(α, 1, 1.5 × min(size.x, size.y) / size.z, 1.5).
//
// Bounds: taken, when the structure is first built, from the part's mesh collider
// (the box around its vertices) or else its box collider; otherwise the template's.
// Excess drag (`drag` set): maxDrag m² of drag area, × the hydraulic state when the
// part moves with a hydraulic system (open gear doors, bomb bays, air brakes).

#include "flight/VyrAirframe.h"

#include "engine/math/Types.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Ref.h"

namespace vyr {

class HydraulicSystem;

class BoundedAirframe : public VyrAirframe {
public:
    /// A box in the part's local space. unit: m
    struct Box {
        engine::Vector3 center{0.0f};
        engine::Vector3 size{1.0f};
    };

    /// Drag coefficient of the flat-plate model across the flow.
    static constexpr float maxCd = 1.5f;

    // Template settings.
    Box bounds;                   ///< the part's box, local space
    HydraulicSystem* hydraulics = nullptr; ///< the system that opens it (gear doors, bomb bay, air brakes), or none
    bool customRipSpeed = false;  ///< its own speed limit (maxSpeed) instead of the aircraft's
    bool drag = false;            ///< adds excess drag (see the banner)
    float maxSpeed = 100.0f;      ///< own indicated speed limit, with customRipSpeed. unit: m/s
    float maxDrag = 0.1f;         ///< excess drag area when fully out. unit: m²

    /// The aircraft's maxSpeed; with customRipSpeed its own maxSpeed, blended from the aircraft's
    /// by the hydraulic state when it has a hydraulic system. unit: m/s
    float MaxSpd() const override;
    /// CreateQuadBounds(flat when size.x > size.y).
    std::optional<Quad> CreateQuad() override;
    /// Bounds from the colliders (first build only), then the base structure.
    void CalculateAerofoilStructure() override;
    /// The base set-up; the hydraulic system is watched from here on.
    void InitializeFirstTime(VyrObject* vyrObj) override;
    /// On an aircraft: the excess drag; then the base step (forces as debris).
    void FixedUpdate() override;

    /// The quad through the box centre: chord along local forward (size.z), span along local right
    /// (size.x) when flat, else along local up (size.y).
    Quad CreateQuadBounds(bool flat) const;
    /// Bounds from the mesh collider, else the box collider on the part's object; false (bounds
    /// kept) when it has neither.
    bool RecalculateBounds();
    /// (Cd, Cl) of the box as a flat plate at alpha (degrees).
    engine::Vector2 SimplifiedCoefficients(float alpha) const;
    /// Applies the excess drag at the part's position (see the banner).
    void ExcessDrag();

    /// Template fields: VyrAirframe's, bounds, hydraulics, customRipSpeed, drag, maxSpeed, maxDrag.
    static void DeclareFields(engine::FieldList& f);

protected:
    /// State of the part's hydraulic system, 0 closed … 1 open; false when it has none (or
    /// it is gone).
    bool HydraulicState(float& state) const;

private:
    engine::Ref<HydraulicSystem> hydraulics_; // hydraulics, watched: a torn-off part may outlive it
};

} // namespace vyr

namespace engine {

/// A part's box in a template: {"center": [x, y, z], "size": [x, y, z]}, either optional.
template <>
struct FieldCodec<vyr::BoundedAirframe::Box> {
    static const char* TypeName() { return "box {center, size}"; }
    static bool Read(const nlohmann::json& j, vyr::BoundedAirframe::Box& v, const FieldContext&, std::string& error)
    {
        if (!j.is_object()) return error = "expected an object {\"center\": [x, y, z], \"size\": [x, y, z]}", false;
        vyr::BoundedAirframe::Box box = v;
        for (auto it = j.begin(); it != j.end(); ++it) {
            // m, in the part's frame.
            if (it.key() == "center") {
                if (!ReadPart(*it, it.key(), box.center, FieldRange::Signed(100), error)) return false;
            } else if (it.key() == "size") {
                if (!ReadPart(*it, it.key(), box.size, FieldRange::NonNegative(100), error)) return false;
            } else {
                return error = "unknown field \"" + it.key() + "\" (expected center and size)", false;
            }
        }
        v = box;
        return true;
    }
    static nlohmann::json Write(const vyr::BoundedAirframe::Box& v, const FieldContext& c)
    {
        return {{"center", FieldCodec<Vector3>::Write(v.center, c)}, {"size", FieldCodec<Vector3>::Write(v.size, c)}};
    }
};

} // namespace engine
