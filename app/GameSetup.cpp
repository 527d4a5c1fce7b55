#include "app/GameSetup.h"

#include "aircraft/AircraftComponents.h"
#include "audio/AudioComponents.h"
#include "audio/AudioSetup.h"
#include "audio/MixerLayout.h"
#include "audio/SoundLibrary.h"
#include "core/CoreComponents.h"
#include "core/EffectLibrary.h"
#include "crew/CrewComponents.h"
#include "crew/anim/CrewAnimator.h"
#include "crew/ParachuteLibrary.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/TemplateCache.h"
#include "engine/render/RenderComponents.h"
#include "flight/AirfoilLibrary.h"
#include "flight/EngineLibrary.h"
#include "weapons/Magazine.h"
#include "weapons/WeaponsLibrary.h"
#include "flight/FlightComponents.h"
#include "game/GameComponents.h"
#include "player/PlayerActions.h"
#include "player/PlayerComponents.h"
#include "vr/VrComponents.h"
#include "weapons/WeaponsComponents.h"
#include "game/GameManager.h"
#include "ui/menu/PreferenceWidgets.h"
#include "engine/audio/AudioSystem.h"

#include <memory>

namespace vyr::app {

void RegisterAllComponents()
{
    static const bool registered = [] {
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        RegisterCoreComponents();
        RegisterAircraftComponents();
        RegisterFlightComponents();
        RegisterWeaponsComponents();
        RegisterCrewComponents();
        RegisterGameComponents();
        RegisterPlayerComponents();
        RegisterVrComponents();
        RegisterAudioComponents();
        // The sound's seams: the object model's emitters, the simulation's hits and
        // explosions, the menu's volume sliders and its silenced scene.
        AudioSetup::Install();
        // The crew's bodies sit, hold their grips and look about.
        CrewAnimator::Install();
        GameManager::muteScene = [] { MixerLayout::MuteScene(engine::AudioSystem::Current().Mixer()); };
        menu::AudioSlider::setMixerLevel = [](const std::string& name, float decibels) {
            engine::AudioSystem::Current().Mixer().SetFloat(name, decibels);
        };
        return true;
    }();
    (void)registered;
}

void SetContentRoot(const std::filesystem::path& contentDir)
{
    AirfoilLibrary::SetContentRoot(contentDir);
    EngineLibrary::SetContentRoot(contentDir);
    SoundLibrary::SetContentRoot(contentDir);
    WeaponsLibrary::SetContentRoot(contentDir);
    ParachuteLibrary::SetContentRoot(contentDir);
    PlayerActions::SetContentRoot(contentDir);
    // Effects (fire, hits, bursts) are templates of the same content folder.
    static std::unique_ptr<engine::AssetDatabase> effects;
    EffectLibrary::SetDatabase(nullptr);
    effects = std::make_unique<engine::AssetDatabase>(contentDir);
    EffectLibrary::SetDatabase(effects.get());
    static engine::TemplateCache magazines;
    magazines.SetDatabase(effects.get());
    MagazineStorage::templates = &magazines;
}

} // namespace vyr::app
