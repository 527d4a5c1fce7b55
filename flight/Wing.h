#pragma once
// Wing: one section of a wing. Sections chain from the root outwards, each the
// child node of the one inside it; the root section holds the chain's airfoil,
// efficiency and total area and hands them to every section. A section may be
// split across its span into two force elements (a root and a tip half), so that
// flaps and ailerons that cover only part of it act only where they are.
//
// Structural limits by place in the chain (× the aircraft's maxG / maxSpeed):
//   root with a child 1.0 / 1.2, root alone or inner section 1.15 / 1.1, tip 1.3 / 1.0:
//   the root carries the bending of the whole wing and fails first under load.
// With a skin (skinMesh set), the wing's integrity is its own × the skin's, and its
// lift follows the skin's.
// Without a skin the section gets a solid hull of its own: its planform thickened to
// 12 % of the chord ("<wing> Hull"), so that a wing tip meets the ground.
// A tip section widens the aircraft's span to reach its tip (+0.1 m).

#include "flight/ComplexAero.h"
#include "flight/ShapedAirframe.h"

#include "engine/math/Types.h"

#include <memory>
#include <vector>

namespace vyr {

class WingSkin;

class Wing : public ShapedAirframe {
public:
    /// The span is widened to twice the tip's x this far outside the tip quarter-chord point. unit: m
    static constexpr float tipSpanMargin = 0.1f;
    /// Thickness of the hull of a section without skin, as a share of the chord.
    static constexpr float hullThickness = 0.12f;

    // Template settings.
    bool split = false;                    ///< two force elements, cut at splitFraction
    float splitFraction = 0.5f;            ///< where the cut lies, 0 root … 1 tip
    float oswald = 0.75f;                  ///< span efficiency of the chain (root's value counts)
    std::vector<engine::Vector3> skinMesh; ///< hull points of the skin (m, the section's frame); none: no skin

    // Set by the structure and the chain.
    std::unique_ptr<ComplexAero> splitAero; ///< the tip half when split, else null
    WingSkin* skin = nullptr;              ///< the skin module, when there is one
    Wing* parent = nullptr;                ///< the section on the parent node, or null for a root
    Wing* child = nullptr;                 ///< the section on the first child node that has one, or null for a tip
    Wing* root = nullptr;                  ///< the chain's innermost section
    float totalArea = 0.0f;                ///< the whole chain's area. unit: m²
    float alpha = 0.0f;                    ///< last angle of attack (of the tip half when split). unit: degrees

    float MaxSpd() const override;
    float MaxG() const override;
    /// Own integrity (at least 0) × the skin's.
    float StructureIntegrity() const override;

    /// A ComplexAero on the quad, or on its root half when split (the tip half goes to splitAero).
    std::unique_ptr<Aero> CreateAero() override;
    /// The shaped structure; when split, area stays the whole quad's.
    void CalculateAerofoilStructure() override;

    /// Parent and child, the structure, and for a root the chain totals.
    void SetReferences(VyrObject* vyrObj) override;
    /// Settings check, the skin, the chain totals again (every section's area is known now), and
    /// for a tip the aircraft's span.
    void InitializeFirstTime(VyrObject* vyrObj) override;
    /// Both halves apply their force, on an aircraft or not.
    void FixedUpdate() override;

    /// Template fields: ShapedAirframe's, split, splitFraction, oswald, skinMesh.
    static void DeclareFields(engine::FieldList& f);

private:
    /// On a root: total area of the sections under it; each gets root, airfoil, oswald, total area.
    void ChainTotals();
    void CreateSkin();
    void CreateHull();
    /// The force elements of this section (one or two).
    ComplexAero* Element(int i) const;
};

} // namespace vyr
