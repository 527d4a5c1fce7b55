// The near cockpit by level of detail, drawn for real: the fitted controls of the shipped
// P-51D show while the aircraft is drawn at its nearest level (the player's eyes in the
// cockpit) and go when it is drawn from afar.

#include "VrSceneFixture.h"

#include "aircraft/AircraftLook.h"
#include "core/ObjectLOD.h"
#include "core/VyrComplex.h"
#include "vr/Cockpit.h"

#include "support/HiddenWindow.h"

#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Transform.h"

namespace vyrtest {
namespace {

using engine::Vector3;

class CockpitLod : public VrSceneFixture {};

TEST_F(CockpitLod, TheFittedCockpitIsDrawnOnlyWhileTheAircraftIsAtItsNearestLevel)
{
    std::string error;
    auto window = engine::test::HiddenWindow(160, 120, error);
    if (!window) GTEST_SKIP() << "no OpenGL context in this environment: " << error;
    {   // the scene's GPU copies outlive the window safely: they check its context first
        engine::Renderer renderer(*window);
        ASSERT_TRUE(renderer.Ready()) << renderer.Error();
        // The shipped look, as the game window draws it (its merged levels of detail).
        vyr::AircraftLook::enabled = true;
        BuildVrScene();
        vyr::AircraftLook::enabled = false;
        if (HasFatalFailure()) return;
        engine::Transform* panel = aircraft_->Object().GetTransform().Find("Cockpit Controls");
        ASSERT_NE(panel, nullptr);
        auto* cockpit = aircraft_->Object().GetComponent<vyr::Cockpit>();
        ASSERT_NE(cockpit, nullptr);
        EXPECT_EQ(cockpit->complexCockpit, &panel->Object());
        const vyr::ObjectLOD* lod = aircraft_->complex->lod;
        ASSERT_NE(lod, nullptr);

        // The player's eye in the cockpit, and a spectator 3 km out.
        engine::SceneObject* eyeObject = scene->CreateObject("Eye");
        eyeObject->GetTransform().SetParent(&rig->head->GetTransform(), false);
        auto* eye = eyeObject->AddComponent<engine::Camera>();
        eye->nearClipPlane = 0.05f;
        eye->fieldOfView = 90.0f;
        engine::SceneObject* farObject = scene->CreateObject("Far");
        const Vector3 at = aircraft_->GetTransform().Position();
        farObject->GetTransform().SetPositionAndRotation(at + Vector3(0.0f, 50.0f, -3000.0f),
                                                         engine::LookRotation(Vector3(0.0f, -50.0f, 3000.0f)));
        auto* far = farObject->AddComponent<engine::Camera>();
        far->farClipPlane = 10000.0f;

        auto drawnBy = [&](engine::Camera* camera) {
            renderer.Render(*scene, camera);
            Frame(); // the level drawn is read back after the frame's updates
        };
        drawnBy(eye);
        EXPECT_EQ(lod->LOD(), 0);
        EXPECT_TRUE(panel->Object().ActiveSelf());
        drawnBy(far);
        EXPECT_GT(lod->LOD(), 0);
        EXPECT_FALSE(panel->Object().ActiveSelf()) << "from afar the near cockpit is not drawn";
        drawnBy(eye);
        EXPECT_EQ(lod->LOD(), 0);
        EXPECT_TRUE(panel->Object().ActiveSelf()) << "back in the cockpit";
    }
}

} // namespace
} // namespace vyrtest
