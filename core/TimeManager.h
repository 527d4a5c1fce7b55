#pragma once
// TimeManager: slow motion and pause of the flying scene. It sets the engine's time
// scale and the length of the fixed step together, so that there are always 60
// physics steps per real second: in slow motion each step covers less simulated
// time (motion stays smooth), and while paused the step is 0 and no step runs.
//
// Slow motion is held as a factor f, 0 (real time) … kMaxSlowMoFactor, with
// time scale = 2^(−5f): 1/32 at f = 1. The player's relative time-scale input moves
// f by 0.25 per real second at full deflection, so the time scale halves (or
// doubles, up to real time) every 0.8 s. f is kept as such, not recomputed from the
// time scale, so that a frame without input changes nothing and prints nothing.
//
// The state is static: it outlives scenes, and each TimeManager that wakes resets it
// to real time, unpaused, with no pause subscribers. The newest live manager applies
// changes to its scene's time at once (a pause stops the next frame's steps; asked
// for inside a fixed step, from the next frame update) and again at the start of
// every frame update.
//
// Seams for parts that come later: the player's input layer binds timeScaleInput,
// the audio listener reads ListenerVolume() each frame, and the game manager sets
// GameState::playableScene and reads GameState::gameUI.
//
// Main thread only.

#include "core/GameState.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Event.h"
#include "engine/scene/Time.h"

#include <functional>
#include <string>

namespace vyr {

class TimeManager : public engine::Component {
public:
    /// First of every frame update: everything after it sees this frame's scale.
    static constexpr int kExecutionOrder = -1000;
    /// s: the fixed step at real time.
    static constexpr float kFixedStep = 1.0f / 60.0f;
    /// The slowest slow motion as a factor: a time scale of 1/32. Without a bound,
    /// holding the input would drive the time scale to 0 within half a minute.
    static constexpr float kMaxSlowMoFactor = 1.0f;
    /// Slow-motion factor change per real second at full input deflection.
    static constexpr float kFactorRate = 0.25f;
    /// Master volume of the audio listener while paused (1 otherwise).
    static constexpr float kPausedVolume = 0.2f;

    /// 1/s: 1 / the current fixed step. While paused (step 0) it keeps its last
    /// positive value: no step runs then, and a reader never meets an infinity.
    static inline float invertFixedDelta = 1.0f;
    /// The game is paused: the engine's time scale and fixed step are 0.
    static inline bool paused = false;
    /// s of scaled time that the frame is ahead of the last fixed step (≥ 0), as of
    /// the start of this frame's updates: the age of the physics poses being drawn.
    static inline float fixedTimeDifference = 0.0f;
    /// Raised after every SetPause in a playable scene.
    static inline engine::Event<> OnPauseEvent;
    /// The relative time-scale input, −1…1, positive speeds up (the "TimeScaleRelative"
    /// action); read once a frame. Empty reads 0; a value that is not finite is
    /// reported once and read as 0, a larger one is clamped.
    static inline std::function<float()> timeScaleInput;

    /// In a scene that is not playable, nothing. Otherwise sets `paused` and the game
    /// manager's screen, applies the new time scale at once and raises OnPauseEvent.
    static void SetPause(bool pause, GameState::GameUI ui);
    /// Time scale = 0.5^(5 × factor), the factor clamped to 0…kMaxSlowMoFactor (a
    /// negative one is real time: never faster than that). When the time scale
    /// changes, prints "Slow Mo : 1/N" (below 0.1) or "Slow Mo : 0.00" to the
    /// message log, type "TimeScale". A factor that is not finite is reported and
    /// changes nothing.
    static void SetSlowMo(float factor);
    /// The current slow-motion factor: log base 0.5 of the time scale, / 5 (0 at real
    /// time, 1 at 1/32).
    static float TimeScaleFactor() { return slowMoFactor; }
    /// The slow-motion time scale, 1 = real time; paused or not.
    static float TimeScale() { return timeScale; }
    /// The audio listener's master volume: kPausedVolume while paused, else 1.
    static float ListenerVolume() { return paused ? kPausedVolume : 1.0f; }
    /// The message SetSlowMo prints for a time scale ("Slow Mo : 1/32", "Slow Mo : 0.71").
    static std::string SlowMoText(float scale);

    /// Writes pause and slow motion into a scene's time: the time scale (0 while
    /// paused), the fixed step = time scale × kFixedStep, invertFixedDelta and
    /// fixedTimeDifference.
    static void Apply(engine::Time& time);

    /// Real time, unpaused, no pause subscribers; this manager's scene takes the values.
    void Awake() override;
    /// Reads the relative input, moves the slow motion, applies to the scene.
    void Update() override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList&) {}

private:
    static void ApplyNow();

    static inline float timeScale = 1.0f;
    static inline float slowMoFactor = 0.0f;
    static inline bool inputReported = false;
    /// The newest live manager, whose scene SetPause and SetSlowMo update at once.
    static inline TimeManager* current = nullptr;
};

} // namespace vyr
