#pragma once
// A menu scene on the shipped content: a settings store in a temporary folder bound as
// the game's store, and a game manager awake in a scene that is not playable (the
// aircraft list and formations the menus read), with no map unless one is asked for.

#include "app/GameSetup.h"
#include "core/Features.h"
#include "game/FlyingScene.h"
#include "game/Game.h"
#include "support/TestFolder.h"

#include "engine/assets/ContentFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Button.h"
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vyrtest {

class MenuFixture : public ::testing::Test {
protected:
    explicit MenuFixture(const std::string& map = "")
    {
        vyr::app::RegisterAllComponents();
        vyr::Game::Reset();
        // The player's data folder (paint and picture files) inside the test's own folder.
        setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        store = OpenStore();
        previousStore = vyr::Features::Store();
        vyr::Features::SetStore(store.get());
        vyr::FlyingSceneSetup setup;
        setup.map = map;
        setup.playable = false;
        setup.storeDefaultMission = false;
        gm = vyr::CreateFlyingScene(scene, setup);
    }
    ~MenuFixture() override
    {
        vyr::Features::SetStore(previousStore);
        vyr::Game::Reset();
    }

    /// Clicks the shown button labelled `label` under `root`; false when none is shown.
    static bool ClickButton(engine::SceneObject& root, const std::string& label)
    {
        for (engine::Button* b : root.GetComponentsInChildren<engine::Button>())
            if (b->label == label) {
                b->Click();
                return true;
            }
        return false;
    }

    /// A store on the test folder's settings file, as the next start opens it.
    std::unique_ptr<engine::SettingsStore> OpenStore()
    {
        return std::make_unique<engine::SettingsStore>(folder / "settings.json",
                                                       [this](const std::string& m) { storeReports.push_back(m); });
    }

    engine::test::TestFolder folder;
    std::vector<std::string> storeReports;
    std::unique_ptr<engine::SettingsStore> store;
    engine::SettingsStore* previousStore = nullptr;
    engine::Scene scene{"Menu"};
    engine::PhysicsWorld physics{scene};
    vyr::GameManager* gm = nullptr;
};

} // namespace vyrtest
