#include "audio/AudioComponents.h"

#include "audio/Siren.h"

#include "engine/scene/ComponentRegistry.h"

namespace vyr {

void RegisterAudioComponents()
{
    engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
    r.Register<Siren>("Siren");
}

} // namespace vyr
