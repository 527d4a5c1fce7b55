// Zoom, clip planes, terrain clearance, the free camera and the floating origin.
#include "CameraFixture.h"
#include "game/Game.h"

#include "camera/RangeByAltitude.h"
#include "core/VyrLayers.h"
#include "engine/math/Vector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Debug.h"
#include "game/MapData.h"
#include "game/MapTool.h"

#include <cmath>

namespace vyrtest {
namespace {

using vyr::CameraFov;
using vyr::RangeByAltitude;

class CameraMotionTest : public CameraFixture {
protected:
    engine::Camera& Cam() { return *PlayerCamera::Cam(); }

    /// Flat terrain at height (m): a map grid for the height look-up and, when asked
    /// for, a collider for the rays. Call before CreateCamera (it finds the look-up).
    void AddGround(float height, bool collider)
    {
        map.maxHeight = 65536.0f;
        map.spaceBetweenPoints = 1000.0f;
        map.origin = {-1000.0f, -1000.0f};
        const int16_t h = int16_t(int(height) - 32768);
        map.heightMap = {{{h, h, h}}, {{h, h, h}}, {{h, h, h}}};
        tool = scene.CreateObject("GameManager")->AddComponent<vyr::MapTool>();
        tool->SetMapData(&map);
        if (!collider) return;
        engine::SceneObject* ground = scene.CreateObject("Ground");
        ground->SetLayer(vyr::VyrLayers::kTerrain);
        ground->GetTransform().SetPosition({0.0f, height - 5.0f, 0.0f});
        ground->AddComponent<engine::BoxCollider>()->SetSize({4000.0f, 10.0f, 4000.0f});
    }

    vyr::MapData map;
    vyr::MapTool* tool = nullptr;
};

TEST_F(CameraMotionTest, ZoomTogglesAndTheAxisSetsALogarithmicFieldOfView)
{
    AddPlayer({0.0f, 500.0f, 0.0f});
    CreateCamera();
    struct Case {
        float factor, fov;
    };
    for (const Case& c : {Case{0.0f, 90.0f}, Case{0.5f, 9.4868f}, Case{1.0f, 1.0f}, Case{-3.0f, 90.0f}, Case{4.0f, 1.0f}}) {
        CameraFov::SetFov(c.factor);
        EXPECT_NEAR(CameraFov::fov, c.fov, 1e-3f) << c.factor;
        EXPECT_NEAR(CameraFov::FovFactor(), std::clamp(c.factor, 0.0f, 1.0f), 1e-5f) << "the inverse";
    }

    CameraFov::fov = 60.0f;
    Frame(60);
    CameraFov::Zoom();
    EXPECT_FLOAT_EQ(CameraFov::fov, 25.0f);
    Frame();
    EXPECT_LT(Cam().fieldOfView, 60.0f);
    EXPECT_GT(Cam().fieldOfView, 40.0f) << "smoothed over about 0.1 s";
    Frame(60);
    EXPECT_NEAR(Cam().fieldOfView, 25.0f, 0.01f);
    CameraFov::Zoom();
    EXPECT_FALSE(CameraFov::zoomed);
    EXPECT_FLOAT_EQ(CameraFov::fov, 60.0f) << "twice returns to the field of view";

    // A bombardier sees through the sight's field of view, at once.
    subject.seat = CameraSubject::Seat::Bombardier;
    subject.bombsightFov = 12.0f;
    Frame();
    EXPECT_FLOAT_EQ(Cam().fieldOfView, 12.0f);
}

TEST_F(CameraMotionTest, FrustumPlanesHoldWhatTheCameraSees)
{
    AddPlayer({0.0f, 500.0f, 0.0f});
    CreateCamera();
    PlayerCamera::ResetView(true);
    Frame();
    auto inside = [](const Vector3& p) {
        for (const engine::Vector4& plane : CameraFov::frustrumPlanes)
            if (plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.w < 0.0f) return false;
        return true;
    };
    const Vector3 eye = CameraPosition();
    EXPECT_TRUE(inside(eye + CameraForward() * 100.0f));
    EXPECT_FALSE(inside(eye - CameraForward() * 100.0f)) << "behind";
    EXPECT_FALSE(inside(eye + CameraForward() * 100.0f + PlayerCamera::CamTr()->Right() * 500.0f)) << "far aside";
}

TEST_F(CameraMotionTest, ClipPlanesFollowTheViewAndTheHeight)
{
    EXPECT_FLOAT_EQ(RangeByAltitude::FarClip(0.0f, 12000.0f), 8400.0f);
    EXPECT_FLOAT_EQ(RangeByAltitude::FarClip(3000.0f, 12000.0f), 10200.0f);
    EXPECT_FLOAT_EQ(RangeByAltitude::FarClip(6000.0f, 12000.0f), 12000.0f);
    EXPECT_FLOAT_EQ(RangeByAltitude::FarClip(9000.0f, 12000.0f), 12000.0f);

    AddPlayer({0.0f, 3000.0f, 0.0f});
    CreateCamera();
    PlayerCamera::ResetView(true);
    Frame();
    EXPECT_FLOAT_EQ(Cam().nearClipPlane, 1.0f) << "external";
    EXPECT_NEAR(Cam().farClipPlane, RangeByAltitude::FarClip(CameraPosition().y, 12000.0f), 1e-2f);
    PlayerCamera::SetView(1);
    Frame();
    EXPECT_FLOAT_EQ(Cam().nearClipPlane, 0.1f) << "cockpit";
    vyr::Game::device = vyr::Game::Device::VR;
    PlayerCamera::SetView(0);
    Frame();
    EXPECT_FLOAT_EQ(Cam().nearClipPlane, 0.1f) << "VR";
}

TEST_F(CameraMotionTest, TheStoredViewRangeIsCheckedBeforeUse)
{
    struct Case {
        const char* name;
        std::function<void(engine::SettingsStore&)> store;
        float range;
        bool reported;
    };
    const Case cases[] = {
        {"none", [](engine::SettingsStore&) {}, 12000.0f, false},
        {"float", [](engine::SettingsStore& s) { s.SetFloat("MaxViewRange", 20000.0f); }, 20000.0f, false},
        {"int", [](engine::SettingsStore& s) { s.SetInt("MaxViewRange", 5000); }, 5000.0f, false},
        {"negative", [](engine::SettingsStore& s) { s.SetFloat("MaxViewRange", -1.0f); }, 12000.0f, true},
        {"text", [](engine::SettingsStore& s) { s.SetString("MaxViewRange", "far"); }, 12000.0f, true},
    };
    for (const Case& c : cases) {
        store->DeleteAll();
        c.store(*store);
        engine::DebugCapture capture;
        engine::SceneObject* o = scene.CreateObject(c.name);
        o->AddComponent<engine::Camera>();
        auto* range = o->AddComponent<RangeByAltitude>();
        Frame();
        EXPECT_FLOAT_EQ(range->maxRange, c.range) << c.name;
        EXPECT_EQ(capture.Contains("\"MaxViewRange\""), c.reported) << c.name;
        scene.DestroyImmediate(o);
    }
}

TEST_F(CameraMotionTest, TheCameraIsPulledInFrontOfTheGroundBetweenItAndTheAircraft)
{
    // Nose up 30° just above a ridge at 100 m: the external view point lies below it.
    AddGround(100.0f, true);
    vyr::VyrAircraft* player = AddPlayer({0.0f, 103.0f, 0.0f}, engine::AngleAxis(-30.0f, engine::kRight));
    CreateCamera();
    PlayerCamera::ResetView(true);
    Frame(3);
    const Vector3 rig = player->GetTransform().Position();
    const Vector3 wanted = player->GetTransform().TransformPoint({0.0f, 2.0f, -12.0f});
    ASSERT_LT(wanted.y, 100.0f) << "the test needs a view point under the ground";
    const Vector3 cam = CameraPosition();
    EXPECT_GT(cam.y, 100.0f) << "above the ground";
    EXPECT_LT(cam.y, 101.0f) << "close to where the ray met it";
    const Vector3 d = engine::Normalized(wanted - rig);
    EXPECT_NEAR(engine::Angle(cam - rig, d), 0.0f, 0.05f) << "on the line from the aircraft to the view point";
    EXPECT_LT(engine::Distance(cam, rig), engine::Distance(wanted, rig));
}

TEST_F(CameraMotionTest, TheAircraftsOwnHullOnTheViewLineDoesNotPullTheCameraIn)
{
    // Parked 2 m above the ground: the clearance test runs, and the ray from the seat to
    // the view point passes through the aircraft's own rear fuselage.
    AddGround(100.0f, true);
    vyr::VyrAircraft* player = AddPlayer({0.0f, 102.0f, 0.0f}, engine::kIdentityRotation);
    engine::SceneObject* hull = scene.CreateObject("Fuselage Rear Hull", &player->GetTransform());
    hull->GetTransform().SetLocalPosition({0.0f, 0.5f, -6.0f});
    hull->AddComponent<engine::BoxCollider>()->SetSize({1.2f, 1.5f, 8.0f});
    CreateCamera();
    PlayerCamera::ResetView(true);
    Frame(3);
    const Vector3 wanted = player->GetTransform().TransformPoint({0.0f, 2.0f, -12.0f});
    EXPECT_LT(engine::Distance(CameraPosition(), wanted), 0.5f) << "behind the aircraft, where the view says";
}

TEST_F(CameraMotionTest, NoViewTakesTheCameraBelowTheTerrainOrTheSea)
{
    AddGround(200.0f, false); // no collider: the height look-up alone
    const float floor = 200.0f + PlayerCamera::kTerrainMargin;

    AddPlayer({0.0f, 300.0f, 0.0f});
    CreateCamera();
    PlayerCamera::ResetView(true);
    Frame();
    PlayerCamera::SetView(2);
    for (int i = 0; i < 300; ++i) {
        PlayerCamera::inputs.freeVertical = -1.0f;
        PlayerCamera::inputs.freeFast = 1.0f;
        Frame();
        ASSERT_GE(CameraPosition().y, floor - 1e-3f) << "frame " << i;
    }
    EXPECT_NEAR(CameraPosition().y, floor, 1e-3f) << "stopped at the margin";
    // Climbing answers as soon as the input has turned (half a second, then half a
    // second ramping up at 100 m/s): the free view did not sink on below the ground.
    for (int i = 0; i < 60; ++i) {
        PlayerCamera::inputs.freeVertical = 1.0f;
        PlayerCamera::inputs.freeFast = 1.0f;
        Frame();
    }
    EXPECT_GT(CameraPosition().y, floor + 20.0f);

    // Without a map the sea is the floor.
    tool->SetMapData(nullptr);
    PlayerCamera::freeFlight.speeds = Vector3(0.0f);
    PlayerCamera::free.worldPos = {0.0f, -50.0f, 0.0f};
    Frame();
    EXPECT_NEAR(CameraPosition().y, PlayerCamera::kTerrainMargin, 1e-4f);
}

TEST_F(CameraMotionTest, TheFreeCameraStartsWhereTheViewWasAndFliesAlongItsAxes)
{
    AddPlayer({0.0f, 500.0f, 0.0f});
    CreateCamera();
    PlayerCamera::ResetView(true);
    Frame();
    const Vector3 start = CameraPosition();
    const Vector3 forward = CameraForward();
    PlayerCamera::SetView(2);
    Frame();
    ExpectNear(CameraPosition(), start, 1e-4f, "no jump into the free view");
    ExpectNear(CameraForward(), forward, 1e-4f, "nor a turn");

    // Forward at the chosen speed, the input ramping up at 2 per second: 1 s at 1 m/s
    // covers (15.5 + 30) / 60 m.
    for (int i = 0; i < 60; ++i) {
        PlayerCamera::inputs.freeMove = {0.0f, 1.0f};
        Frame();
    }
    ExpectNear(CameraPosition(), start + forward * (45.5f / 60.0f), 1e-3f, "forward");
    // The fast input flies at the full 100 m/s.
    const Vector3 before = CameraPosition();
    for (int i = 0; i < 60; ++i) {
        PlayerCamera::inputs.freeMove = {0.0f, 1.0f};
        PlayerCamera::inputs.freeFast = 1.0f;
        Frame();
    }
    EXPECT_NEAR(engine::Distance(CameraPosition(), before), 100.0f, 0.01f);

    struct Case {
        float input, speed;
    };
    for (const Case& c : {Case{-1.0f, 1.0f}, Case{0.0f, 10.0f}, Case{1.0f, 100.0f}, Case{5.0f, 100.0f}}) {
        PlayerCamera::freeFlight.ChangeSpeed(c.input);
        EXPECT_NEAR(PlayerCamera::freeFlight.speed, c.speed, 1e-3f) << c.input;
    }

    engine::DebugCapture capture;
    const Vector3 still = CameraPosition();
    PlayerCamera::freeFlight.speeds = Vector3(0.0f);
    PlayerCamera::inputs.freeMove = {std::nanf(""), 0.0f};
    Frame();
    ExpectNear(CameraPosition(), still, 1e-4f, "input that is not finite moves nothing");
    EXPECT_TRUE(capture.Contains("free camera input is not finite"));
}

TEST_F(CameraMotionTest, AFloatingOriginShiftLeavesTheViewContinuous)
{
    // The player flies east at 120 m/s past the shift threshold, seen from outside,
    // while a custom view fixed in the map waits.
    vyr::VyrAircraft* player = AddPlayer({60.0f, 500.0f, 0.0f}, engine::AngleAxis(90.0f, engine::kUp));
    CreateCamera(true);
    PlayerCamera::ResetView(true);
    Frame();
    const Vector3 seen = CameraPosition() - player->GetTransform().Position();

    int shifts = 0;
    for (int i = 0; i < 120; ++i) {
        const Vector3 ref = vyr::Game::refPos;
        player->GetTransform().Translate({2.0f, 0.0f, 0.0f});
        Frame();
        if (vyr::Game::refPos != ref) ++shifts;
        ExpectNear(CameraPosition() - player->GetTransform().Position(), seen, 1e-3f, "frame " + std::to_string(i));
        ExpectNear(PlayerCamera::camPos, CameraPosition(), 1e-3f, "camPos in the shifted world");
        ASSERT_LT(std::abs(CameraPosition().x), 101.0f) << "the camera stays near the origin";
    }
    EXPECT_GE(shifts, 2);

    // A view fixed in the map stays on the same ground point across shifts.
    store->SetInt("camPosition6", 2);
    store->SetInt("camPlayer6", 2);
    store->SetInt("freeResetting6", 0);
    vyr::Features::SetVector3Setting("camWorldPos6", {0.0f, 600.0f, 0.0f});
    PlayerCamera::SetView(-6);
    Frame();
    const Vector3 mapPoint = vyr::Game::refPos + Vector3(0.0f, 600.0f, 0.0f);
    ExpectNear(CameraPosition(), mapPoint, 1e-3f, "at the stored map point");
}

} // namespace
} // namespace vyrtest
