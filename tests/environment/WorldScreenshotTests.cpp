// Pictures of the drawn world at dawn, noon, dusk and night, over land, coast and sea
// and inside cloud, written next to the test (world_*.png) to be looked at; the
// checks catch a sky or a light that does not follow the hour.
#include "environment/Clouds.h"
#include "environment/Sky.h"
#include "environment/Sun.h"
#include "environment/Weather.h"
#include "environment/World.h"

#include "game/LandUse.h"
#include "game/MapData.h"

#include "engine/assets/ContentFolder.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Terrain.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace vyr::environment {
namespace {

// Builds the world around a loaded map in a hidden window, captures it from chosen places at
// chosen hours, and compares the brightness of single pixels between the captures. SetUp leaves
// the scene, the world parts and one camera in members that both tests share; Shoot moves that
// camera and the clock before it captures, and Brightness reads the returned picture. Each picture
// is also saved as a PNG in the working directory.
struct WorldPictures : ::testing::Test {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    engine::Scene scene;
    MapData* map = nullptr;
    WorldParts world;
    engine::Camera* camera = nullptr;

    void SetUp() override
    {
        engine::Window::Settings s;
        s.width = 640;
        s.height = 360;
        s.hidden = true;
        std::string error;
        window = engine::Window::Create(s, error);
        // Skipping here, like a failed ASSERT below, keeps the test body from running, so the
        // bodies use map, world and camera without checking them. TearDown still runs, with the
        // renderer possibly null.
        if (!window) GTEST_SKIP() << "no GL context: " << error;
        renderer = std::make_unique<engine::Renderer>(*window);
        ASSERT_TRUE(renderer->Ready()) << renderer->Error();
        engine::SceneObject* root = scene.CreateObject("Map");
        map = root->AddComponent<MapData>();
        engine::ErrorReport report;
        ASSERT_TRUE(map->Load(engine::ContentFolder() / "maps/channel/map.json", report));
        WorldOptions o;
        o.map = map;
        o.mapRoot = &root->GetTransform();
        o.cloudCover = 0.25f;
        world = BuildWorld(scene, o);
        engine::SceneObject* cam = scene.CreateObject("Camera");
        camera = cam->AddComponent<engine::Camera>();
        camera->farClipPlane = 45000.0f;
        // The brightness checks sample the background near the top of the picture, so the camera
        // has to draw the sky there.
        camera->clearFlags = engine::Camera::ClearFlags::Sky;
    }

    void TearDown() override
    {
        // The renderer was built on the window and goes before it. Left to member order, the scene
        // would be destroyed ahead of both.
        renderer.reset();
        window.reset();
    }

    // Hours are decimal, so 4.6 is 4:36. The look direction may have any length except zero, which
    // cannot be normalized. A failed capture or save is recorded but does not stop the test.
    engine::Bitmap Shoot(const char* name, double hour, const engine::Vector3& at, const engine::Vector3& look)
    {
        world.weather->SetHour(hour);
        camera->GetTransform().SetPositionAndRotation(at, engine::LookRotation(glm::normalize(look)));
        // The new hour and camera pose are set first, so these three updates run with them before
        // the capture.
        for (int i = 0; i < 3; ++i) scene.Frame(1.0f / 60.0f);
        engine::Bitmap image;
        std::string error;
        EXPECT_TRUE(renderer->Capture(scene, camera, 1, image, error)) << error;
        EXPECT_TRUE(image.SavePng(std::string("world_") + name + ".png", error)) << error;
        return image;
    }

    // Reads one pixel and returns the mean of its red, green and blue as 0 to 1; u runs across and
    // v down, both from 0 to 1. Scaling by size minus one keeps 1.0 on the last pixel. In a 640 by
    // 360 picture, (0.5, 0.05) is column 319, row 17, so byte (17 * 640 + 319) * 4 = 44796.
    static float Brightness(const engine::Bitmap& b, float u, float v)
    {
        const uint8_t* p = &b.Pixels()[(size_t(v * float(b.Height() - 1)) * size_t(b.Width()) + size_t(u * float(b.Width() - 1))) * 4];
        return (p[0] + p[1] + p[2]) / (3.0f * 255.0f);
    }
};

TEST_F(WorldPictures, DawnNoonDuskNightOverLandCoastAndSea)
{
    const MapData::AirfieldSite& field = map->airfields.front();
    // From 250 above the field, the noon view drops 0.25 per unit forward and meets field level
    // after 1000, which is 500 short of the field.
    const engine::Vector3 overField = field.position + engine::Vector3(0.0f, 250.0f, -1500.0f);
    const engine::Bitmap noon = Shoot("noon_land", 12.0, overField, {0.0f, -0.25f, 1.0f});
    const engine::Bitmap dawn = Shoot("dawn_land", 4.6, overField, {1.0f, -0.1f, 0.3f});
    const engine::Bitmap dusk = Shoot("dusk_coast", 19.9, field.position + engine::Vector3(0.0f, 1200.0f, 0.0f), {-0.6f, -0.2f, -1.0f});
    const engine::Bitmap night = Shoot("night_land", 23.5, overField, {0.0f, 0.1f, -1.0f});
    Shoot("morning_on_the_field", 9.0, field.position + engine::Vector3(30.0f, 4.0f, -300.0f), {0.3f, -0.05f, 1.0f});
    // Over the woods and the town nearest the field, in the afternoon.
    auto nearestOf = [&](LandUse want) {
        // With no matching point the field's own position is returned.
        engine::Vector3 best = field.position;
        float nearest = 1e30f;
        // Looks at every second grid point both ways, a quarter of them, and takes the first
        // column's length for all columns.
        for (int k = 0; k < int(map->heightMap.front().array.size()); k += 2)
            for (int i = 0; i < int(map->heightMap.size()); i += 2) {
                if (map->LandUseAt(i, k) != uint8_t(want)) continue;
                const engine::Vector3 p(map->origin.x + float(i) * map->spaceBetweenPoints, 0.0f,
                                        map->origin.y + float(k) * map->spaceBetweenPoints);
                // Both heights are zeroed, so this is distance over the ground.
                const float d = glm::length(p - engine::Vector3(field.position.x, 0.0f, field.position.z));
                if (d > 3000.0f && d < nearest) nearest = d, best = p;
            }
        // HeightAt takes coordinates measured from the map's origin, whose y is the world's z.
        best.y = world.terrain->HeightAt(best.x - map->origin.x, best.z - map->origin.y);
        return best;
    };
    Shoot("afternoon_woods", 16.5, nearestOf(LandUse::Woods) + engine::Vector3(0.0f, 120.0f, -500.0f), {0.0f, -0.3f, 1.0f});
    Shoot("afternoon_town", 15.5, nearestOf(LandUse::Town) + engine::Vector3(0.0f, 90.0f, -400.0f), {0.0f, -0.3f, 1.0f});
    Shoot("noon_sea", 13.0, engine::Vector3(field.position.x, 600.0f, field.position.z - 16000.0f), {0.3f, -0.3f, -1.0f});
    // The sky straight ahead, above the horizon.
    EXPECT_GT(Brightness(noon, 0.5f, 0.05f), Brightness(dusk, 0.5f, 0.05f));
    EXPECT_GT(Brightness(dusk, 0.5f, 0.05f), Brightness(night, 0.5f, 0.05f));
    // An absolute limit, since the ordering above would also hold for a night that is merely
    // dimmer than dusk. The three channels may sum to at most 76 of 765.
    EXPECT_LT(Brightness(night, 0.5f, 0.05f), 0.1f);
    EXPECT_GT(Brightness(dawn, 0.5f, 0.3f), Brightness(night, 0.5f, 0.3f));
}

TEST_F(WorldPictures, ThroughCloud)
{
    const MapData::AirfieldSite& field = map->airfields.front();
    // The cloud nearest the airfield, flown into from its western side.
    const Clouds::Cloud* nearest = nullptr;
    // Cloud centres are local to the layer, so they are transformed before being compared with
    // world positions.
    const engine::Transform& layer = world.clouds->GetTransform();
    float best = 1e30f;
    for (const Clouds::Cloud& c : world.clouds->All()) {
        const float d = glm::length(layer.TransformPoint(c.center) - field.position);
        if (d < best) best = d, nearest = &c;
    }
    // Stops the test when there are no clouds, before the pointer is used.
    ASSERT_NE(nearest, nullptr);
    // Half the height is added because the centre is taken as lying at the cloud's base.
    const engine::Vector3 middle = layer.TransformPoint(nearest->center) + engine::Vector3(0.0f, nearest->height * 0.5f, 0.0f);
    // For a radius of 400 the eye is 1000 west of the middle and 600 from the near edge.
    const engine::Vector3 eye = middle - engine::Vector3(nearest->radiusX * 2.5f, 0.0f, 0.0f);
    // A dark stand-in aircraft beyond the cloud is hidden by it; the same in front of it is seen.
    engine::SceneObject* plane = scene.CreateObject("Stand-in");
    auto* r = plane->AddComponent<engine::MeshRenderer>();
    r->mesh = std::make_shared<engine::Mesh>(engine::MeshBuilder::Box({12.0f, 12.0f, 12.0f}, {0.05f, 0.05f, 0.05f, 1.0f}));
    // Unlit, so the box stays dark whatever the sun does at this hour.
    r->SetSharedMaterial(engine::Material::Create("Paint", engine::Material::Shader::Unlit));
    plane->GetTransform().SetPosition(middle + engine::Vector3(nearest->radiusX * 1.5f, 0.0f, 0.0f));
    const engine::Bitmap behind = Shoot("cloud_aircraft_behind", 15.0, eye, engine::kRight);
    // The near edge is 1.5 radii from the eye, so the box is clear of the cloud only if radiusX is
    // more than about 204.
    plane->GetTransform().SetPosition(eye + engine::Vector3(300.0f, 0.0f, 0.0f));
    const engine::Bitmap before = Shoot("cloud_aircraft_in_front", 15.0, eye, engine::kRight);
    EXPECT_GT(Brightness(behind, 0.5f, 0.5f), 0.5f) << "hidden behind the cloud";
    EXPECT_LT(Brightness(before, 0.5f, 0.5f), 0.2f) << "seen in front of it";
    // The box still stands in the line of sight and would darken the middle pixel of the next
    // picture.
    scene.DestroyImmediate(plane);
    const engine::Bitmap outside = Shoot("cloud_approach", 15.0, eye, engine::kRight);
    const engine::Bitmap inside = Shoot("cloud_inside", 15.0, middle - engine::Vector3(nearest->radiusX * 0.5f, 0.0f, 0.0f), engine::kRight);
    EXPECT_GT(Brightness(outside, 0.5f, 0.5f), 0.5f) << "the cloud fills the middle of the picture, white";
    EXPECT_GT(world.clouds->Inside(middle), 0.9f);
    // Lost in cloud: the picture is nearly one grey-white from top to bottom.
    EXPECT_NEAR(Brightness(inside, 0.5f, 0.05f), Brightness(inside, 0.5f, 0.95f), 0.12f);
}

} // namespace
} // namespace vyr::environment
