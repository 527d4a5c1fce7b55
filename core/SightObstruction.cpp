#include "core/SightObstruction.h"

namespace vyr {

namespace {
const SightObstruction* installed = nullptr;
}

void SightObstruction::Install(const SightObstruction* obstruction) { installed = obstruction; }

void SightObstruction::Remove(const SightObstruction* obstruction)
{
    if (installed == obstruction) installed = nullptr;
}

bool SightObstruction::Hidden(const engine::Vector3& from, const engine::Vector3& to)
{
    return installed && installed->Blocks(from, to);
}

} // namespace vyr
