#pragma once
// ObjectMaterials: the material switcher of an aircraft (the complex's `shaders`):
// it gives the aircraft its squadron's paint. The paint is a PNG named by the
// squadron's textureName in the folder named after the type's card fileName, under
// the persistent data folder (<data>/<fileName>/<textureName>).
//
// Both names come from stored settings and content, so each must be a plain file
// or folder name: one with a path separator, "..", or nothing in it is refused with
// an error and never opened. A missing or undecodable file is reported (file and
// reason) and the default paint stays; so does an empty textureName, silently.
//
// MainMaterial copies the material it is given (the fuselage's), on the simple lit
// shader at quality level 0 and the full lit one above, with the paint as its main
// texture and textureName appended to its name. ReplaceMaterial gives a new material
// to every renderer of the aircraft that shares the reference renderer's material.

#include "core/VyrComponent.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Material;
class MeshRenderer;
class Texture;
}

namespace vyr {

class ObjectMaterials : public VyrComponent {
public:
    std::string textureName; ///< the squadron's paint file; "" for the default paint
    std::string folderName;  ///< the type's paint folder (the card's fileName)
    /// The persistent data folder; empty: the user's (engine::DataFolder::DefaultRoot()).
    static inline std::filesystem::path dataRoot;

    /// Where the paint is; nothing, with `error` set, for a name that is refused.
    static std::optional<std::filesystem::path> PaintFile(std::string_view folder, std::string_view texture,
                                                          std::string& error);
    /// The paint texture; null when there is none (textureName empty) or it cannot be read
    /// (then reported, once per call).
    std::shared_ptr<engine::Texture> LoadPaint() const;
    /// A copy of `base` for this aircraft (see the banner).
    std::shared_ptr<engine::Material> MainMaterial(const engine::Material& base) const;
    /// Every renderer of the complex sharing refRenderer's material gets newMat, then
    /// refRenderer itself.
    void ReplaceMaterial(const std::shared_ptr<engine::Material>& newMat, engine::MeshRenderer& refRenderer);
    /// Paints the aircraft from its fuselage renderer: ReplaceMaterial(MainMaterial(...)).
    void Paint(engine::MeshRenderer& fuselageRenderer);
};

} // namespace vyr
