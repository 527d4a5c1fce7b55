#pragma once
// The flying scene's clock, season and local temperature. The clock starts at the
// mission's stored "Hour" (default 10) and runs at `multiplier` game seconds per
// second of frame time, wrapping at midnight; "Winter" 1 makes the scene winter.
// The local temperature follows the map's climate curve by hour, less its winter
// offset, refreshed every 10 s. Nothing in the simulation reads it (the air's
// temperature is the atmosphere's).
//
// A stored hour outside 0…24 (a negative one too) is wrapped into the day; one that
// is not a number gives the default.

#include "engine/scene/Component.h"

namespace engine {
class SettingsStore;
}

namespace vyr {
class MapData;
}

namespace vyr::environment {

class Weather : public engine::Component {
public:
    static constexpr double kDay = 86400.0;
    static constexpr float kDefaultHour = 10.0f;
    static constexpr float kUpdateInterval = 10.0f; ///< s between temperature updates

    /// Game seconds of the clock per second of frame time.
    float multiplier = 1.0f;
    /// s since midnight, 0 ≤ t < 86400.
    double currentTime = kDefaultHour * 3600.0;
    int currentHour = 10, currentMinute = 0, currentSecond = 0;
    /// °C.
    float localTemperature = 15.0f;
    bool winter = false;
    /// s since the last temperature update.
    float counter = 0.0f;
    /// The map whose climate gives the temperature; null keeps it as it is.
    const MapData* map = nullptr;

    /// Any number of seconds into [0, 86400); not finite gives 0.
    static double WrapDayTime(double seconds);

    /// Reads "Winter" and "Hour" from the store (see the banner), then updates.
    void ReadMission(const engine::SettingsStore& store);
    /// Sets the clock to a time of day in hours (wrapped) and splits it up.
    void SetHour(double hours);
    /// The temperature from the map's curve at the current hour.
    void UpdateWeather();
    /// Advances the clock by dt seconds of frame time.
    void Advance(float dt);

    void Update() override;

private:
    void SplitClock();
};

} // namespace vyr::environment
