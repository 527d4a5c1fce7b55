#pragma once
// MissionCreator: the mission creator screen (being built).

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class SettingsStore;
}

namespace vyr {
class AircraftsList;
class MapData;
} // namespace vyr

namespace vyr::menu {

class MissionCreator : public engine::Component {
public:
    void Build(engine::SettingsStore& store, const AircraftsList& list, const MapData* mapData);
    static void DeclareFields(engine::FieldList&) {}
};

} // namespace vyr::menu
