#include "core/TimeManager.h"

#include "CoreFixture.h"
#include "engine/scene/Debug.h"
#include "ui/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace vyrtest {
namespace {

using vyr::GameState;
using vyr::Log;
using vyr::TimeManager;

// Counts the fixed steps its scene runs.
class StepCounter : public engine::Component {
public:
    void FixedUpdate() override { ++steps; }
    int steps = 0;
};

class TimeManagerTest : public CoreFixture {
protected:
    TimeManagerTest()
    {
        Log::ResetLogs();
        Log::SetClock(&scene.GetTime());
        TimeManager::timeScaleInput = nullptr;
        manager = scene.CreateObject("GameManager")->AddComponent<TimeManager>();
        counter = scene.CreateObject("Counter")->AddComponent<StepCounter>();
    }
    ~TimeManagerTest() override
    {
        TimeManager::timeScaleInput = nullptr;
        Log::SetClock(nullptr);
        Log::ResetLogs();
    }

    /// The newest line of type "TimeScale", or "" when none was printed.
    static std::string SlowMoLine()
    {
        for (auto it = Log::messages.rbegin(); it != Log::messages.rend(); ++it)
            if (it->type == "TimeScale") return it->content;
        return {};
    }

    /// Fixed steps run over `seconds` of real time at 60 frames per second.
    int StepsOver(double seconds)
    {
        const int before = counter->steps;
        scene.RunHeadless(seconds, 60.0f);
        return counter->steps - before;
    }

    TimeManager* manager = nullptr;
    StepCounter* counter = nullptr;
};

TEST_F(TimeManagerTest, SlowMoFactorsAndMessages)
{
    struct Case {
        float factor;
        float scale;
        const char* message;
    };
    const Case cases[] = {
        {1.0f, 1.0f / 32.0f, "Slow Mo : 1/32"},
        {0.1f, 0.70710678f, "Slow Mo : 0.71"},
        {0.5f, 0.17677670f, "Slow Mo : 0.18"},
        {0.6f, 0.125f, "Slow Mo : 0.13"},    // a half rounds away from zero
        {0.7f, 0.08838835f, "Slow Mo : 1/11"}, // below 0.1 as a fraction
        {3.0f, 1.0f / 32.0f, "Slow Mo : 1/32"},  // bounded: never slower than 1/32
    };
    for (const Case& c : cases) {
        TimeManager::SetSlowMo(0.0f);
        Log::ResetLogs();
        TimeManager::SetSlowMo(c.factor);
        EXPECT_NEAR(TimeManager::TimeScale(), c.scale, 1e-6f) << c.factor;
        EXPECT_EQ(SlowMoLine(), c.message) << c.factor;
        EXPECT_NEAR(scene.GetTime().timeScale, c.scale, 1e-6f) << "applied to the scene at once";
        EXPECT_NEAR(scene.GetTime().fixedDeltaTime, c.scale / 60.0f, 1e-8f) << c.factor;
        EXPECT_NEAR(TimeManager::invertFixedDelta, 60.0f / c.scale, 60.0f / c.scale * 1e-5f) << c.factor;
        EXPECT_LE(TimeManager::TimeScaleFactor(), TimeManager::kMaxSlowMoFactor);
    }
}

TEST_F(TimeManagerTest, NegativeFactorIsRealTimeAndUnchangedPrintsNothing)
{
    TimeManager::SetSlowMo(0.0f);
    EXPECT_EQ(SlowMoLine(), "") << "already at real time: no change, no message";

    TimeManager::SetSlowMo(1.0f);
    Log::ResetLogs();
    TimeManager::SetSlowMo(-0.5f);
    EXPECT_EQ(TimeManager::TimeScale(), 1.0f) << "never faster than real time";
    EXPECT_EQ(TimeManager::TimeScaleFactor(), 0.0f);
    EXPECT_EQ(SlowMoLine(), "Slow Mo : 1.00");

    // Frames without input keep the scale exactly: no drift through log and power.
    TimeManager::SetSlowMo(0.37f);
    const float held = TimeManager::TimeScale();
    Log::ResetLogs();
    scene.RunHeadless(2.0, 60.0f);
    EXPECT_EQ(TimeManager::TimeScale(), held);
    EXPECT_EQ(SlowMoLine(), "");
}

TEST_F(TimeManagerTest, NonFiniteFactorOrInputChangesNothing)
{
    TimeManager::SetSlowMo(0.2f);
    const float held = TimeManager::TimeScale();
    {
        engine::DebugCapture capture;
        TimeManager::SetSlowMo(std::numeric_limits<float>::quiet_NaN());
        TimeManager::SetSlowMo(std::numeric_limits<float>::infinity());
        EXPECT_EQ(capture.Count("slow-motion factor"), 2);
    }
    EXPECT_EQ(TimeManager::TimeScale(), held);

    engine::DebugCapture capture;
    TimeManager::timeScaleInput = [] { return std::numeric_limits<float>::quiet_NaN(); };
    scene.RunHeadless(0.5, 60.0f);
    EXPECT_EQ(TimeManager::TimeScale(), held);
    EXPECT_TRUE(std::isfinite(TimeManager::invertFixedDelta));
    EXPECT_GT(scene.GetTime().fixedDeltaTime, 0.0f);
    EXPECT_EQ(capture.Count("relative time-scale input"), 1) << "a broken device is reported once, not every frame";
}

TEST_F(TimeManagerTest, HeldInputHalvesEveryPointEightSecondsWithinBounds)
{
    TimeManager::timeScaleInput = [] { return -1.0f; }; // slower
    scene.RunHeadless(0.8, 60.0f);
    EXPECT_NEAR(TimeManager::TimeScale(), 0.5f, 2e-3f);
    EXPECT_EQ(SlowMoLine(), "Slow Mo : 0.50");

    scene.RunHeadless(60.0, 60.0f);
    EXPECT_FLOAT_EQ(TimeManager::TimeScale(), 1.0f / 32.0f) << "held for a minute, still bounded";
    EXPECT_FLOAT_EQ(scene.GetTime().fixedDeltaTime, 1.0f / 32.0f / 60.0f);

    TimeManager::timeScaleInput = [] { return 1.0f; }; // faster, up to real time
    scene.RunHeadless(10.0, 60.0f);
    EXPECT_EQ(TimeManager::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(scene.GetTime().fixedDeltaTime, 1.0f / 60.0f);
}

TEST_F(TimeManagerTest, SixtyStepsPerRealSecondAtAnyTimeScale)
{
    for (const float factor : {0.0f, 0.2f, 0.55f, 1.0f}) {
        TimeManager::SetSlowMo(factor);
        const double simulatedBefore = scene.GetTime().fixedTime;
        EXPECT_EQ(StepsOver(1.0), 60) << factor;
        EXPECT_NEAR(scene.GetTime().fixedTime - simulatedBefore, TimeManager::TimeScale(), 1e-4) << factor;
    }
    // Frames slower than the step run several steps each.
    TimeManager::SetSlowMo(0.3f);
    const int before = counter->steps;
    scene.RunHeadless(1.0, 20.0f);
    EXPECT_EQ(counter->steps - before, 60);
}

TEST_F(TimeManagerTest, PauseStopsStepsAndUnpauseRestoresSlowMo)
{
    int raised = 0;
    TimeManager::OnPauseEvent.Subscribe([&raised] { ++raised; });
    TimeManager::SetSlowMo(0.2f);
    const float inverse = TimeManager::invertFixedDelta;

    TimeManager::SetPause(true, GameState::GameUI::PauseMenu);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(TimeManager::paused);
    EXPECT_EQ(GameState::gameUI, GameState::GameUI::PauseMenu);
    EXPECT_FLOAT_EQ(TimeManager::ListenerVolume(), 0.2f);
    EXPECT_EQ(scene.GetTime().timeScale, 0.0f);
    EXPECT_EQ(scene.GetTime().fixedDeltaTime, 0.0f);
    EXPECT_EQ(StepsOver(1.0), 0) << "no physics step while paused, from the very next frame";
    EXPECT_EQ(TimeManager::invertFixedDelta, inverse) << "the last positive inverse, never infinity";

    TimeManager::SetPause(false, GameState::GameUI::Game);
    EXPECT_EQ(raised, 2);
    EXPECT_FLOAT_EQ(TimeManager::ListenerVolume(), 1.0f);
    EXPECT_FLOAT_EQ(scene.GetTime().timeScale, 0.5f);
    EXPECT_EQ(StepsOver(1.0), 60);
}

// Pauses from inside a fixed step, as a handler reading input there would.
class PauseOnStep : public engine::Component {
public:
    void FixedUpdate() override
    {
        const float dt = GetScene().GetTime().deltaTime;
        shortest = std::min(shortest, dt);
        if (++steps == 2) TimeManager::SetPause(true, GameState::GameUI::PauseMenu);
    }
    int steps = 0;
    float shortest = 1.0f;
};

TEST_F(TimeManagerTest, PauseInsideAStepLeavesTheFramesStepsWhole)
{
    PauseOnStep* pauser = scene.CreateObject("Pauser")->AddComponent<PauseOnStep>();
    scene.Frame(4.0f / 60.0f);
    EXPECT_EQ(pauser->steps, 4) << "the frame finishes the steps it owes";
    EXPECT_FLOAT_EQ(pauser->shortest, 1.0f / 60.0f) << "never a step of length 0";
    EXPECT_EQ(scene.GetTime().fixedDeltaTime, 0.0f) << "paused from the frame update on";
    EXPECT_EQ(StepsOver(0.5), 0);
}

TEST_F(TimeManagerTest, PauseDoesNothingOutsideAPlayableScene)
{
    int raised = 0;
    TimeManager::OnPauseEvent.Subscribe([&raised] { ++raised; });
    GameState::playableScene = false;
    TimeManager::SetPause(true, GameState::GameUI::PhotoMode);
    EXPECT_FALSE(TimeManager::paused);
    EXPECT_EQ(GameState::gameUI, GameState::GameUI::Game);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(StepsOver(0.5), 30);
}

TEST_F(TimeManagerTest, ANewManagerResetsToRealTimeUnpaused)
{
    TimeManager::OnPauseEvent.Subscribe([] {});
    TimeManager::SetSlowMo(1.0f);
    TimeManager::SetPause(true, GameState::GameUI::PauseMenu);

    // A menu scene: SetPause is a no-op there, yet the leftover pause must not freeze it.
    GameState::playableScene = false;
    engine::Scene menu("MainMenu");
    menu.CreateObject("GameManager")->AddComponent<TimeManager>();
    EXPECT_FALSE(TimeManager::paused);
    EXPECT_EQ(TimeManager::TimeScale(), 1.0f);
    EXPECT_EQ(TimeManager::OnPauseEvent.Count(), 0u);
    EXPECT_EQ(menu.GetTime().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(menu.GetTime().fixedDeltaTime, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(TimeManager::invertFixedDelta, 60.0f);
}

TEST_F(TimeManagerTest, FixedTimeDifferenceIsTheFrameAheadOfTheLastStep)
{
    scene.RunHeadless(0.5, 60.0f);
    EXPECT_NEAR(TimeManager::fixedTimeDifference, 0.0f, 1e-6f) << "frames on the step: nothing left over";
    scene.Frame(0.025f); // one step and half of the next
    EXPECT_NEAR(TimeManager::fixedTimeDifference, 0.025f - 1.0f / 60.0f, 1e-5f);
    EXPECT_GE(TimeManager::fixedTimeDifference, 0.0f);
}

} // namespace
} // namespace vyrtest
