#pragma once
// Magazine: an ammunition container changed by hand (a drum, a pan), whose look
// follows the rounds left. Markers, ordered from emptiest (index 0) to full (last),
// each give the mesh shown while at least minAmmo rounds are left; each round taken
// steps at most one marker down, and never below the emptiest.
//
// MagazineStorage: spare magazines kept near a gun, one per stored pose (positions
// and localRotations, the shorter list counts). GetMag hands out a new full one, a
// copy of the magRef template, until none are left; the spares weigh as many full
// magazines as are left.

#include "weapons/AmmoContainer.h"

#include "engine/math/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class FieldList;
class Mesh;
class MeshRenderer;
class Template;
class TemplateCache;
}

namespace vyr {

class Magazine : public AmmoContainer {
public:
    struct MagazineAmmoMarker {
        int minAmmo = 0;                   ///< shown while at least this many rounds are left
        std::shared_ptr<engine::Mesh> mesh; ///< the look then
    };

    std::shared_ptr<engine::Mesh> simpleMeshForStorage; ///< the low-detail look among the spares
    std::vector<MagazineAmmoMarker> markers;            ///< emptiest first
    engine::MeshRenderer* filter = nullptr;             ///< own renderer, when it has one
    int currentMarker = -1;
    bool useMarkers = false;

    void SetReferences(VyrObject* vyrObj) override;
    /// Full again, showing the last marker.
    void Rearm() override;
    /// Shows marker `id` (ignored out of range, or when markers are not used).
    void ShowMarker(int id);
    /// One round out; one marker down when fewer rounds are left than the current one needs.
    bool EjectRound() override;
    MergeRole MeshMergeRole() const override { return MergeRole::Unmerged; }

    /// Template fields: AmmoContainer's, markerAmmo (the markers' minAmmo; their meshes are
    /// set by the code that builds the look).
    static void DeclareFields(engine::FieldList& f);
    std::vector<int> markerAmmo; ///< template form of the markers' minAmmo, emptiest first
};

class MagazineStorage : public VyrPart {
public:
    /// Where magRef templates are found (bound by the game to its content folder).
    static inline engine::TemplateCache* templates = nullptr;

    std::string magRef;                          ///< content id of the magazine template
    std::vector<engine::Vector3> positions;      ///< m, the storage's frame
    std::vector<engine::Vector3> localRotations; ///< Euler angles, degrees
    int magsCount = 0;
    int magsLeft = 0;

    void InitializeFirstTime(VyrObject* vyrObj) override;
    /// A new full magazine as a child of the aircraft's root, initialized with the owner; null
    /// when none is left or the template cannot be made.
    Magazine* GetMag();
    /// kg: the full magazines left (in play).
    float Mass() const override;
    float EmptyMass() const override { return 0.0f; }

    /// Template fields: VyrPart's, magRef, positions, localRotations.
    static void DeclareFields(engine::FieldList& f);

private:
    const engine::Template* MagTemplate() const;
    float loadedMass_ = 0.0f; // kg: one full magazine, measured on a copy at initialization
};

} // namespace vyr
