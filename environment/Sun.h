#pragma once
// The sun and the moon: places the scene's directional lights from a date, a time
// of day and a geographic position. The light shines from the sun's point of the
// sky, so its direction of travel is the opposite of SunPosition::DirectionTo (the
// light's rotation looks along that direction; no Euler angles are involved, whose
// order would put the sun behind the viewer in the left-handed frame). The light
// fades out between the horizon and 12° below it; the moon's light takes over at
// night, scaled by the lit part of its disc.
//
// The time of day is the weather's clock when a weather is bound, else the sun's
// own, running at timeSpeed. It is local time: universal time + utcOffset hours.
// The device's location is never read or logged: the position is the map's.
//
// frameSteps: recompute every this many frames; −1 every frame; 0 only once.

#include "environment/SunPosition.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class DirectionalLight;
}

namespace vyr::environment {

class Weather;

class Sun : public engine::Component {
public:
    /// Degrees; east and north positive. The channel at 50.5° N by default.
    double longitude = 0.0;
    double latitude = 50.5;
    /// The date; the time of day comes from the weather or `timeOfDay`.
    int year = 1940, month = 7, day = 15;
    /// s since local midnight, used when no weather is bound.
    double timeOfDay = 12.0 * 3600.0;
    /// Hours added to universal time to give the local clock.
    double utcOffset = 0.0;
    float timeSpeed = 1.0f;
    int frameSteps = 1;
    int frameStep = 0;
    /// Lights to drive; the moon's may be null.
    engine::DirectionalLight* sunLight = nullptr;
    engine::DirectionalLight* moonLight = nullptr;
    engine::Ref<Weather> weather;

    /// The summer or winter date of a mission.
    void SetSeason(bool winter);
    void SetDate(int y, int m, int d);
    void SetTime(int hour, int minutes);
    void SetLocation(double lon, double lat);

    /// Universal time of the current local time of day.
    UtcDateTime Utc() const;
    /// Recomputes both positions and places the lights.
    void SetPosition();

    const SkyPosition& SunInSky() const { return sun_; }
    const SkyPosition& MoonInSky() const { return moon_; }
    float MoonIllumination() const { return moonIllumination_; }
    double LocalTime() const;

    void Start() override;
    void Update() override;

private:
    SkyPosition sun_, moon_;
    float moonIllumination_ = 0.0f;
};

} // namespace vyr::environment
