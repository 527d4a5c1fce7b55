#pragma once
// ParachuteLibrary: spawns parachute templates by content id
// ("parachutes/parachute") under the content folder, or the root the game sets; a template
// is loaded once per id and kept, a broken one is reported once (with its file)
// and then spawns nothing. Main thread only; spawns are rare (a jump).

#include "engine/math/Types.h"

#include <filesystem>
#include <string>

namespace engine {
class Scene;
}

namespace vyr {

class Parachute;

class ParachuteLibrary {
public:
    /// Content under `root` instead of the content folder; an empty path unbinds. Forgets the loaded templates.
    static void SetContentRoot(const std::filesystem::path& root);
    /// A new parachute `id` at a world pose, or null (no content root, broken template,
    /// no Parachute on its root: the reason is logged).
    static Parachute* Spawn(engine::Scene& scene, const std::string& id, const engine::Vector3& position,
                            const engine::Quaternion& rotation);
};

} // namespace vyr
