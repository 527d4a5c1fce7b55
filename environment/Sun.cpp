/*
 * Keeps a date, a place and a clock, works out where the sun and moon stand, and turns and dims
 * the two lights to match. Start places them once; Update then advances the local clock if no
 * weather is bound and repeats the calculation at the pace set by frameSteps. The setters just
 * store values, so a change shows at the next SetPosition.
 */
#include "environment/Sun.h"

#include "environment/Weather.h"

#include "engine/math/Rotation.h"
#include "engine/render/DirectionalLight.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace vyr::environment {

namespace {

constexpr double kDeg = 180.0 / 3.14159265358979323846;

// A light that shines from the point `toward` of the sky.
void Place(engine::DirectionalLight& light, const engine::Vector3& toward)
{
    const engine::Vector3 travel = -toward;
    // Straight up or down, "up" is no use as the rotation's second axis.
    const engine::Vector3 up = std::abs(travel.y) > 0.999f ? engine::kForward : engine::kUp;
    light.GetTransform().SetRotation(engine::LookRotation(travel, up));
}

} // namespace

void Sun::SetSeason(bool winter)
{
    // High summer and midwinter of 1940.
    if (winter)
        SetDate(1940, 1, 15);
    else
        SetDate(1940, 7, 15);
}

void Sun::SetDate(int y, int m, int d)
{
    year = y;
    month = std::clamp(m, 1, 12);
    day = std::clamp(d, 1, 31);
}

void Sun::SetTime(int hour, int minutes) { timeOfDay = Weather::WrapDayTime(hour * 3600.0 + minutes * 60.0); }

void Sun::SetLocation(double lon, double lat)
{
    if (std::isfinite(lon)) longitude = std::clamp(lon, -180.0, 180.0);
    if (std::isfinite(lat)) latitude = std::clamp(lat, -90.0, 90.0);
}

double Sun::LocalTime() const
{
    const Weather* w = weather.Get();
    return w ? w->currentTime : timeOfDay;
}

UtcDateTime Sun::Utc() const
{
    // Half past midnight with an offset of 1 gives −0.5 hours on the same date.
    UtcDateTime t{year, month, day, LocalTime() / 3600.0 - utcOffset};
    // Hours outside the day stay valid for the formulas (they count days from the date).
    return t;
}

void Sun::SetPosition()
{
    const UtcDateTime t = Utc();
    sun_ = SunPosition::CalculateSunPosition(t, latitude, longitude);
    moon_ = SunPosition::CalculateMoonPosition(t, latitude, longitude);
    moonIllumination_ = float(SunPosition::MoonIllumination(t));
    if (sunLight) {
        Place(*sunLight, SunPosition::DirectionTo(sun_));
        sunLight->intensity = SunPosition::LightIntensity(float(sun_.altitude * kDeg));
    }
    if (moonLight) {
        Place(*moonLight, SunPosition::DirectionTo(moon_));
        // The 6° shift moves the moon's fade: full from 6° up, gone at −6°. The factors then give
        // 0.18 at full moon and 0.036 at new moon.
        moonLight->intensity = SunPosition::LightIntensity(float(moon_.altitude * kDeg) - 6.0f) * 0.18f *
                               (0.2f + 0.8f * moonIllumination_);
    }
}

void Sun::Start()
{
    frameStep = 0;
    SetPosition();
}

void Sun::Update()
{
    if (!weather.Get()) timeOfDay = Weather::WrapDayTime(timeOfDay + double(timeSpeed) * GetScene().GetTime().deltaTime);
    // With frameSteps 3 the counter runs 0, 1, 2 and the lights move on 0. With frameSteps 0 this
    // test fails, so the placing done in Start stands until SetPosition is called directly.
    if (frameStep == 0 && frameSteps != 0) SetPosition();
    if (frameSteps == 0)
        frameStep += 1;
    else if (frameSteps < 0)
        frameStep = 0;
    else
        frameStep = (frameStep + 1) % frameSteps;
}

} // namespace vyr::environment
