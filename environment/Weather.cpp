/*
 * Runs the local clock and looks up the temperature for it. ReadMission sets season and hour, then
 * refreshes the temperature at once; after that Advance moves the clock each frame and refreshes
 * the temperature at intervals of unscaled frame time. The hour, minute and second fields are
 * derived from currentTime, so a direct write to it leaves them stale until SplitClock runs.
 */
#include "environment/Weather.h"

#include "game/MapData.h"

#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"

#include <cmath>

namespace vyr::environment {

double Weather::WrapDayTime(double seconds)
{
    if (!std::isfinite(seconds)) return 0.0;
    double t = std::fmod(seconds, kDay);
    if (t < 0.0) t += kDay;
    // A tiny negative value rounds up to a whole day.
    return t >= kDay ? 0.0 : t;
}

void Weather::ReadMission(const engine::SettingsStore& store)
{
    winter = store.GetInt("Winter", 0) == 1;
    const float hour = store.GetFloat("Hour", kDefaultHour);
    SetHour(std::isfinite(hour) ? double(hour) : double(kDefaultHour));
    UpdateWeather();
}

void Weather::SetHour(double hours)
{
    currentTime = WrapDayTime(hours * 3600.0);
    SplitClock();
}

void Weather::UpdateWeather()
{
    if (!map || map->temperature.Empty()) return;
    localTemperature = map->temperature.Evaluate(float(currentTime / kDay * 24.0)) - (winter ? map->winterOffset : 0.0f);
}

void Weather::Advance(float dt)
{
    // Written as a negated test so that NaN is refused along with zero and negative steps.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    counter += dt;
    if (counter > kUpdateInterval) {
        UpdateWeather();
        counter = 0.0f;
    }
    const double step = double(dt) * (std::isfinite(multiplier) ? double(multiplier) : 1.0);
    currentTime = WrapDayTime(currentTime + step);
    SplitClock();
}

void Weather::Update() { Advance(GetScene().GetTime().deltaTime); }

void Weather::SplitClock()
{
    const long whole = long(std::floor(currentTime));
    // 3725 s splits into hour 1, minute 2, second 5.
    currentSecond = int(whole % 60);
    currentMinute = int((whole / 60) % 60);
    currentHour = int(whole / 3600);
}

} // namespace vyr::environment
