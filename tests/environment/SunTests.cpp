#include "environment/Sun.h"
#include "environment/Weather.h"

#include "engine/render/DirectionalLight.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace vyr::environment {
namespace {

struct SunScene {
    engine::Scene scene;
    Weather* weather = nullptr;
    Sun* sun = nullptr;
    engine::DirectionalLight* light = nullptr;
    engine::DirectionalLight* moon = nullptr;

    SunScene()
    {
        weather = scene.CreateObject("Weather")->AddComponent<Weather>();
        engine::SceneObject* o = scene.CreateObject("Sun");
        light = o->AddComponent<engine::DirectionalLight>();
        moon = scene.CreateObject("Moon")->AddComponent<engine::DirectionalLight>();
        sun = o->AddComponent<Sun>();
        sun->sunLight = light;
        sun->moonLight = moon;
        sun->weather = weather;
    }
};

// The light travels away from the sun's point of the sky: no Euler angles, whose
// order would turn the noon sun round to the north.
TEST(Sun, LightTravelsFromTheSunsPlaceInTheSky)
{
    SunScene s;
    for (double hour : {6.0, 9.0, 12.0, 15.0, 19.0}) {
        s.weather->SetHour(hour);
        s.sun->SetPosition();
        const engine::Vector3 toSun = SunPosition::DirectionTo(s.sun->SunInSky());
        EXPECT_GT(glm::dot(s.light->Direction(), -toSun), 0.9999f) << hour;
    }
    s.weather->SetHour(12.0);
    s.sun->SetPosition();
    EXPECT_GT(s.light->Direction().z, 0.3f) << "the noon light in the channel travels north";
    EXPECT_LT(s.light->Direction().y, -0.8f);
}

TEST(Sun, NightHandsTheSkyToTheMoonAndTheClockRunsOnTheWeather)
{
    SunScene s;
    s.sun->SetSeason(false);
    s.weather->SetHour(1.0);
    s.sun->SetPosition();
    EXPECT_FLOAT_EQ(s.light->intensity, 0.0f) << "the sun is far below the horizon at 1 o'clock";
    // Some hour of the short summer night has the moon up and the sun down.
    bool moonlit = false;
    for (double hour = 20.0; hour < 28.0; hour += 0.5) {
        s.weather->SetHour(hour);
        s.sun->SetPosition();
        moonlit = moonlit || s.moon->intensity > s.light->intensity;
    }
    EXPECT_TRUE(moonlit);
    s.weather->SetHour(11.9);
    s.scene.Frame(1.0f / 60.0f);
    s.weather->multiplier = 600.0f;
    for (int i = 0; i < 60; ++i) s.scene.Frame(1.0f / 60.0f);
    EXPECT_NEAR(s.sun->LocalTime(), 11.9 * 3600.0 + 600.0 + 1.0 / 60.0, 1.0) << "the sun follows the weather's clock";
    EXPECT_FLOAT_EQ(s.light->intensity, 1.0f);
}

} // namespace
} // namespace vyr::environment
