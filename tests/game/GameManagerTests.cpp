// The game manager: its wake-up, the stored mission turned into squadrons in the
// air and on airfields, stored data that cannot be flown, and screenshots.

#include "MissionFixture.h"
#include "game/Game.h"

#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Debug.h"
#include "support/MathExpect.h"

#include <fstream>

namespace {

using vyr::Game;
using vyr::GameManager;
using vyr::VyrAircraft;

using engine::test::ExpectNear;

bool SameRotation(const engine::Quaternion& a, const engine::Quaternion& b)
{
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

VyrAircraft* At(int squadron, int wing) { return Game::squadrons.at(size_t(squadron))->aircrafts.at(size_t(wing)).Get(); }

class GameManagerTest : public vyrtest::MissionFixture {};

TEST_F(GameManagerTest, WithoutAStoredMissionNothingIsSpawned)
{
    Game::war = true;
    GameManager* gm = Wake();
    EXPECT_TRUE(GameManager::gm.Is(gm));
    EXPECT_TRUE(Game::squadrons.empty());
    EXPECT_TRUE(Game::vyrObjects.empty());
    EXPECT_TRUE(VyrAircraft::allyAircrafts.empty() && VyrAircraft::axisAircrafts.empty());
    EXPECT_FALSE(Game::war) << "\"War\" missing reads 0";
    EXPECT_EQ(store->GetInt("FirstGame", 0), 1);
    ASSERT_EQ(gm->airfields.size(), 2u) << "the map's airfields, in its order";
    EXPECT_EQ(gm->airfields[1]->airfieldName, "Bravo");
    EXPECT_EQ(gm->airfields[0]->spawnLocations.size(), 5u);
    Step();
    EXPECT_TRUE(scene.FindObjectsOfType<VyrAircraft>().empty());
}

TEST_F(GameManagerTest, WakingAppliesTheStoredSettingsAndCallsTheSeamsInOrder)
{
    const int level = engine::QualitySettings::GetQualityLevel();
    const float scale = engine::QualitySettings::RenderScale();
    const int fps = engine::QualitySettings::TargetFrameRate();
    store->SetInt("TargetFrameRate", 30);
    store->SetInt("Quality", 1);
    store->SetFloat("RenderScale", 150.0f);
    store->SetInt("FullElevatorControl", 1);
    store->SetInt("War", 1);
    Game::controls = Game::ControlsMode::MouseStick;
    StoreSquadron(0, 0, 1, -1);

    std::vector<std::string> calls;
    Wake([&](GameManager& gm) {
        gm.createPlayerCamera = [&](GameManager&) { calls.push_back("camera, " + std::to_string(Game::squadrons.size())); };
        gm.createHud = [&](GameManager&) { calls.push_back("hud"); };
        gm.createVrRig = [&](GameManager&) { calls.push_back("vr"); };
    });
    EXPECT_EQ(engine::QualitySettings::TargetFrameRate(), 30);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
    EXPECT_FLOAT_EQ(engine::QualitySettings::RenderScale(), 1.5f);
    EXPECT_TRUE(Game::fullElevator);
    EXPECT_TRUE(Game::war);
    EXPECT_EQ(Game::controls, Game::ControlsMode::Direct);
    EXPECT_EQ(GameManager::Controls(), Game::ControlsMode::Direct);
    EXPECT_EQ(Game::device, Game::Device::Mobile);
    EXPECT_EQ(calls, (std::vector<std::string>{"camera, 0", "hud"})) << "the camera and display before the mission";
    EXPECT_EQ(Game::squadrons.size(), 1u);
    EXPECT_FALSE(store->HasKey("CockpitVolume"));

    engine::QualitySettings::SetQualityLevel(level);
    engine::QualitySettings::SetRenderScale(scale);
    engine::QualitySettings::SetTargetFrameRate(fps);
}

TEST_F(GameManagerTest, StoredDisplaySettingsOutOfRangeAreReportedAndTheNearestUsed)
{
    const int level = engine::QualitySettings::GetQualityLevel();
    const float scale = engine::QualitySettings::RenderScale();
    store->SetInt("Quality", 9);
    store->SetFloat("RenderScale", 1000.0f);
    engine::DebugCapture log;
    Wake();
    EXPECT_TRUE(log.Contains("Quality is 9"));
    EXPECT_TRUE(log.Contains("RenderScale is 1000"));
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), engine::QualitySettings::kLevelCount - 1);
    EXPECT_FLOAT_EQ(engine::QualitySettings::RenderScale(), 2.0f);
    engine::QualitySettings::SetQualityLevel(level);
    engine::QualitySettings::SetRenderScale(scale);
}

TEST_F(GameManagerTest, AMenuSceneOnlySetsUp)
{
    StoreSquadron(0, 0, 2, -1);
    bool camera = false;
    Wake([&](GameManager& gm) {
        gm.playableScene = false;
        gm.vr = true;
        gm.createVrRig = [&](GameManager&) { camera = true; };
    });
    EXPECT_FALSE(camera);
    EXPECT_TRUE(Game::squadrons.empty());
    EXPECT_FALSE(Game::playableScene);
    EXPECT_EQ(Game::device, Game::Device::VR);
    EXPECT_FLOAT_EQ(store->GetFloat("CockpitVolume", 0.0f), -80.0f);
    EXPECT_FLOAT_EQ(store->GetFloat("ExternalVolume", 0.0f), -80.0f);
    EXPECT_FALSE(store->HasKey("FirstGame"));
}

TEST_F(GameManagerTest, AnAirStartPlacesTheSquadronAtItsFormationSlotsWithOneRotation)
{
    const engine::Vector3 start{200.0f, 1500.0f, -400.0f};
    StoreSquadron(0, 0, 6, -1, 90.0f, start);
    Wake();
    ASSERT_EQ(Game::squadrons.size(), 1u);
    ASSERT_EQ(Game::squadrons[0]->aircrafts.size(), 6u);

    // Heading 90 turns the aircraft 90 degrees to the left: it faces −x, its right is +z.
    const engine::Quaternion rotation = engine::AngleAxis(-90.0f, engine::kUp);
    ExpectNear(rotation * engine::kForward, {-1.0f, 0.0f, 0.0f}, 1e-3f);
    const engine::Vector3 offsets[] = {{0, 0, 0}, {-40, 0, -30}, {50, 0, -30}, {90, 5, -60},
                                       // beyond the four slots, the pattern again one rank behind:
                                       // depth 60 m + 50 m
                                       {0, 0, -110}, {-40, 0, -140}};
    for (int wing = 0; wing < 6; ++wing) {
        SCOPED_TRACE("wing " + std::to_string(wing));
        const VyrAircraft* a = At(0, wing);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->placeInSquad, wing);
        EXPECT_EQ(a->squadron.get(), Game::squadrons[0].get());
        ExpectNear(a->GetTransform().Position(), start + rotation * offsets[wing], 1e-3f);
        EXPECT_TRUE(SameRotation(a->GetTransform().Rotation(), rotation));
    }
    Step();
    const VyrAircraft* leader = At(0, 0);
    EXPECT_EQ(leader->Object().Tag(), "Ally");
    EXPECT_NEAR(engine::Dot(leader->rb->Velocity(), leader->GetTransform().Forward()), 100.0f, 1.0f)
        << "the card's starting speed, 360 km/h";
    EXPECT_EQ(VyrAircraft::allyAircrafts.size(), 6u);
}

TEST_F(GameManagerTest, SquadronsSharingAnAirfieldTakeSuccessivePlacesOnTheTerrain)
{
    StoreSquadron(0, 0, 2, 0);
    StoreSquadron(1, 2, 3, 0);
    Wake();
    ASSERT_EQ(Game::squadrons.size(), 2u);
    const engine::Quaternion local = engine::Euler(-10.0f, 0.0f, 0.0f);
    const engine::Quaternion place = engine::Euler(0.0f, 90.0f, 0.0f);
    const int counts[] = {2, 3};
    int spot = 0;
    for (int squadron = 0; squadron < 2; ++squadron) {
        ASSERT_EQ(Game::squadrons[size_t(squadron)]->aircrafts.size(), size_t(counts[squadron]));
        for (int wing = 0; wing < counts[squadron]; ++wing, ++spot) {
            SCOPED_TRACE("squadron " + std::to_string(squadron) + " wing " + std::to_string(wing));
            const VyrAircraft* a = At(squadron, wing);
            // The place's x and z plus the template's offset, unrotated; the height from the terrain.
            ExpectNear(a->GetTransform().Position(),
                       {1000.0f + 15.0f * float(spot) + 0.2f, kTerrain + 1.5f, 100.0f - 0.5f}, 0.01f);
            EXPECT_TRUE(SameRotation(a->GetTransform().Rotation(), place * local));
            EXPECT_FALSE(a->startInAir);
        }
    }
    EXPECT_EQ(vyr::GameManager::gm->airfields[0]->Spawned(), 5);
    Step();
    EXPECT_LT(engine::Magnitude(At(1, 2)->rb->Velocity()), 1.0f) << "parked, not launched";
}

TEST_F(GameManagerTest, AircraftBeyondTheParkingPlacesStartInTheAirAboveTheField)
{
    StoreSquadron(0, 0, 3, 1); // Bravo has one place
    engine::DebugCapture log;
    Wake();
    ASSERT_EQ(Game::squadrons[0]->aircrafts.size(), 3u);
    EXPECT_EQ(log.Count("has 1 parking places"), 2);
    EXPECT_TRUE(log.Contains("Bravo"));
    EXPECT_FALSE(At(0, 0)->startInAir);
    EXPECT_NEAR(At(0, 0)->GetTransform().Position().z, -300.5f, 0.01f);
    const float height = kTerrain + GameManager::kOverflowHeight;
    // Above the runway centre (-2000, 0), along the runway (heading 0), at slots 0 and 1.
    ExpectNear(At(0, 1)->GetTransform().Position(), {-2000.0f, height, 0.0f}, 0.01f);
    ExpectNear(At(0, 2)->GetTransform().Position(), {-2040.0f, height, -30.0f}, 0.01f);
    Step();
    for (int wing = 1; wing < 3; ++wing) {
        const VyrAircraft* a = At(0, wing);
        EXPECT_TRUE(a->startInAir);
        EXPECT_NEAR(a->rb->Velocity().z, 100.0f, 1.0f) << "flying at the starting speed";
    }
}

TEST_F(GameManagerTest, ASquadronThatCannotBeFlownIsSkippedAndTheRestFlies)
{
    StoreSquadron(0, 0, 1, -1);
    StoreSquadron(1, 9, 2, -1);  // no such aircraft type
    StoreSquadron(2, 0, 2, 4);   // no such airfield
    StoreSquadron(3, 0, 2, -1, 0.0f, {0.0f, 1500.0f, 3000.0f});
    store->SetInt("Squadron4Team", 7); // a side that does not exist
    store->SetInt("Squadron4Amount", 1);
    store->SetInt("Squadron4Airfield", -1);
    store->SetInt("SquadronsAmount", 5);
    store->SetInt("Squadron5Amount", 3); // beyond "SquadronsAmount": ignored
    engine::DebugCapture log;
    Wake();
    EXPECT_TRUE(log.Contains("Squadron1Aircraft is 9"));
    EXPECT_TRUE(log.Contains("Squadron2Airfield is 4"));
    EXPECT_TRUE(log.Contains("Squadron4Team is 7"));
    ASSERT_EQ(Game::squadrons.size(), 5u) << "skipped squadrons keep their index";
    const size_t expected[] = {1, 0, 0, 2, 0};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Game::squadrons[i]->id, int(i));
        EXPECT_EQ(Game::squadrons[i]->aircrafts.size(), expected[i]) << "squadron " << i;
    }
    Step();
    EXPECT_EQ(At(3, 1)->squadronId, 3);
    EXPECT_EQ(scene.FindObjectsOfType<VyrAircraft>().size(), 3u);
}

TEST_F(GameManagerTest, ScreenshotsNeverOverwriteAndCountOn)
{
    GameManager* gm = Wake([&](GameManager& m) { m.dataFolder = engine::DataFolder(folder / "data"); });
    std::vector<int> sizes;
    GameManager::captureScreen = [&](const std::filesystem::path& file, int superSize, std::string& error) {
        sizes.push_back(superSize);
        if (superSize > 1) return error = "too large", false; // a renderer that cannot double
        std::ofstream(file) << "png";
        return true;
    };
    engine::test::TestFolder::Write(folder / "data/Captures/Capture1.png", "old");
    engine::test::TestFolder::Write(folder / "data/Captures/Capture2.png", "old");
    store->SetInt("Screenshots", 1);

    const auto first = GameManager::ScreenShot();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->filename(), "Capture3.png");
    EXPECT_EQ(sizes, (std::vector<int>{2, 1})) << "twice the resolution first, then the screen's own";
    EXPECT_EQ(store->GetInt("Screenshots", 0), 4);
    EXPECT_EQ(engine::test::TestFolder::ReadText(folder / "data/Captures/Capture1.png"), "old");
    const auto second = GameManager::ScreenShot();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->filename(), "Capture4.png");
    EXPECT_EQ(store->GetInt("Screenshots", 0), 5);

    GameManager::captureScreen = nullptr;
    engine::DebugCapture log;
    EXPECT_FALSE(GameManager::ScreenShot()) << "headless: no screen";
    EXPECT_EQ(store->GetInt("Screenshots", 0), 5);
    (void)gm;
}

} // namespace

namespace {

// The window's own capture behind the seam, as the game window wires it: twice the
// window's size, and never over an existing file.
TEST_F(GameManagerTest, AScreenshotOfARealWindowIsTwiceItsSize)
{
    engine::Window::Settings settings;
    settings.width = 64;
    settings.height = 48;
    settings.hidden = true;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Create(settings, error);
    if (!window) GTEST_SKIP() << "no GL context here: " << error;
    engine::Renderer renderer(*window);
    ASSERT_TRUE(renderer.Ready()) << renderer.Error();
    Wake([&](GameManager& m) { m.dataFolder = engine::DataFolder(folder / "data"); });
    scene.CreateObject("Camera")->AddComponent<engine::Camera>();
    GameManager::captureScreen = [&](const std::filesystem::path& file, int superSize, std::string& why) {
        return renderer.CaptureToPng(scene, nullptr, file, superSize, why);
    };
    engine::test::TestFolder::Write(folder / "data/Captures/Capture0.png", "old");

    engine::DebugCapture log;
    const auto file = GameManager::ScreenShot();
    ASSERT_TRUE(file) << (log.Messages().empty() ? "" : log.Messages().back().text);
    EXPECT_EQ(file->filename(), "Capture1.png");
    engine::Bitmap picture;
    ASSERT_TRUE(engine::Bitmap::LoadPng(*file, picture, error)) << error;
    EXPECT_EQ(picture.Width(), 2 * window->Width());
    EXPECT_EQ(picture.Height(), 2 * window->Height());
    EXPECT_EQ(engine::test::TestFolder::ReadText(folder / "data/Captures/Capture0.png"), "old");
    EXPECT_EQ(store->GetInt("Screenshots", 0), 2);
    GameManager::captureScreen = nullptr;
}

} // namespace
