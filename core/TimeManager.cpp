#include "core/TimeManager.h"

#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"
#include "ui/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vyr {

void TimeManager::SetPause(bool pause, GameState::GameUI ui)
{
    if (!GameState::playableScene) return;
    paused = pause;
    GameState::gameUI = ui;
    ApplyNow();
    OnPauseEvent.Invoke();
}

void TimeManager::SetSlowMo(float factor)
{
    if (!std::isfinite(factor)) {
        engine::Debug::LogError("TimeManager: a slow-motion factor that is not a number was ignored", "TimeManager");
        return;
    }
    slowMoFactor = std::clamp(factor, 0.0f, kMaxSlowMoFactor);
    const float scale = std::exp2(-5.0f * slowMoFactor);
    if (scale == timeScale) return;
    timeScale = scale;
    ApplyNow();
    Log::Print(SlowMoText(scale), "TimeScale");
}

std::string TimeManager::SlowMoText(float scale)
{
    // Halves round away from zero: 0.125 shows as 0.13.
    char text[48];
    if (scale < 0.1f)
        std::snprintf(text, sizeof text, "Slow Mo : 1/%.0f", std::round(1.0 / double(scale)));
    else
        std::snprintf(text, sizeof text, "Slow Mo : %.2f", std::round(double(scale) * 100.0) / 100.0);
    return text;
}

void TimeManager::ApplyNow()
{
    if (!current) return;
    engine::Time& time = current->GetScene().GetTime();
    // Inside a fixed step the frame's remaining steps keep their length (a step of 0
    // would reach every FixedUpdate); the next frame update applies the change.
    if (!time.inFixedStep) Apply(time);
}

void TimeManager::Apply(engine::Time& time)
{
    time.timeScale = paused ? 0.0f : timeScale;
    time.fixedDeltaTime = time.timeScale * kFixedStep;
    if (time.fixedDeltaTime > 0.0f) invertFixedDelta = 1.0f / time.fixedDeltaTime;
    fixedTimeDifference = float(std::max(time.time - time.fixedTime, 0.0));
}

void TimeManager::Awake()
{
    current = this;
    timeScale = 1.0f;
    slowMoFactor = 0.0f;
    inputReported = false;
    OnPauseEvent.Clear();
    // Straight to unpaused: SetPause does nothing in a menu scene, which would
    // otherwise stay frozen by a pause left over from the flying scene.
    paused = false;
    SetPause(false, GameState::GameUI::Game);
    Apply(GetScene().GetTime());
}

void TimeManager::Update()
{
    float v = timeScaleInput ? timeScaleInput() : 0.0f;
    if (!std::isfinite(v)) {
        if (!inputReported)
            engine::Debug::LogError("TimeManager: the relative time-scale input is not a number; read as 0",
                                    Object().Name());
        inputReported = true;
        v = 0.0f;
    }
    v = std::clamp(v, -1.0f, 1.0f);
    engine::Time& time = GetScene().GetTime();
    SetSlowMo(TimeScaleFactor() - v * time.unscaledDeltaTime * kFactorRate);
    Apply(time);
}

void TimeManager::OnDestroy()
{
    if (current == this) current = nullptr;
}

} // namespace vyr
