// Named profile scopes: self time of nested scopes, interning, the scene's scope per
// component class, and nothing counted while profiling is off.

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Profiler.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using engine::Profiler;

void Spin(std::chrono::microseconds d)
{
    const auto end = Profiler::Clock::now() + d;
    while (Profiler::Clock::now() < end) {
    }
}

/// Profiling on for one test, the totals cleared before and after.
struct ProfilerFixture : ::testing::Test {
    ProfilerFixture()
    {
        Profiler::Clear();
        Profiler::SetEnabled(true);
    }
    ~ProfilerFixture() override
    {
        Profiler::SetEnabled(false);
        Profiler::Clear();
    }
};

TEST(Profiler, ANameIsInternedOnce)
{
    const Profiler::ScopeId a = Profiler::Intern("test: interned");
    EXPECT_EQ(Profiler::Intern("test: interned"), a);
    EXPECT_NE(Profiler::Intern("test: another"), a);
    EXPECT_EQ(Profiler::Name(a), "test: interned");
}

TEST_F(ProfilerFixture, NestedScopesEachKeepOnlyTheirOwnTime)
{
    const Profiler::ScopeId outer = Profiler::Intern("test: outer"), inner = Profiler::Intern("test: inner");
    const auto start = Profiler::Clock::now();
    for (int i = 0; i < 3; ++i) {
        VYR_PROFILE_SCOPE("test: outer");
        Spin(std::chrono::microseconds(300));
        {
            VYR_PROFILE_SCOPE("test: inner");
            Spin(std::chrono::microseconds(600));
        }
    }
    const double wall = std::chrono::duration<double>(Profiler::Clock::now() - start).count();
    EXPECT_EQ(Profiler::Calls(outer), 3);
    EXPECT_EQ(Profiler::Calls(inner), 3);
    // The inner scope's time is not counted again in the outer one: the two add up to
    // the time spent inside the outer scope, never more.
    EXPECT_GE(Profiler::Seconds(inner), 3 * 600e-6);
    EXPECT_GE(Profiler::Seconds(outer), 3 * 300e-6);
    // (Which of the two took longer is not asserted: on a loaded machine a preemption
    // inside the outer scope can outweigh the spin times.)
    EXPECT_LE(Profiler::Seconds(outer) + Profiler::Seconds(inner), wall);

    const auto results = Profiler::Results();
    ASSERT_GE(results.size(), 2u);
    for (size_t i = 1; i < results.size(); ++i)
        EXPECT_GE(results[i - 1].seconds, results[i].seconds) << "most time first";
}

TEST_F(ProfilerFixture, NothingIsCountedWhileOff)
{
    Profiler::SetEnabled(false);
    {
        VYR_PROFILE_SCOPE("test: off");
        Spin(std::chrono::microseconds(50));
    }
    EXPECT_EQ(Profiler::Calls(Profiler::Intern("test: off")), 0);
    EXPECT_TRUE(Profiler::Results().empty());
}

TEST_F(ProfilerFixture, AScopeOpenWhenProfilingStopsStillCloses)
{
    const Profiler::ScopeId outer = Profiler::Intern("test: closing");
    {
        VYR_PROFILE_SCOPE("test: closing");
        Profiler::SetEnabled(false);
    }
    EXPECT_EQ(Profiler::Calls(outer), 1);
    Profiler::SetEnabled(true);
    {
        VYR_PROFILE_SCOPE("test: after");
    }
    EXPECT_EQ(Profiler::Calls(Profiler::Intern("test: after")), 1) << "the stack is balanced";
}

class Stepper : public engine::Component {
public:
    void FixedUpdate() override { Spin(std::chrono::microseconds(20)); }
    void Update() override {}
};

TEST_F(ProfilerFixture, TheSceneTimesEveryHookUnderItsClassName)
{
    engine::ComponentRegistry::Instance().Register<Stepper>("ProfiledStepper");
    engine::Scene scene;
    for (int i = 0; i < 4; ++i) scene.CreateObject("S")->AddComponent<Stepper>();
    for (int i = 0; i < 5; ++i) scene.Frame(1.0f / 60.0f);
    const Profiler::ScopeId hooks = Profiler::Intern("ProfiledStepper hooks");
    EXPECT_EQ(Profiler::Calls(hooks), 4 * 5 * 2) << "FixedUpdate and Update of four components, five frames";
    EXPECT_GE(Profiler::Seconds(hooks), 4 * 5 * 20e-6);

    Profiler::SetEnabled(false);
    Profiler::Clear();
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(Profiler::Calls(hooks), 0);
}

} // namespace
