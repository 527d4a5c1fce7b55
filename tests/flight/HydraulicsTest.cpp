// Hydraulic systems: travel at their times, commands, status lines, essential
// parts, the animation and sound hooks, and the aircraft's actions on them.

#include "core/CoreFixture.h"
#include "aircraft/AircraftComponents.h"

#include "aircraft/VyrAircraft.h"
#include "core/VyrModule.h"
#include "flight/FlightComponents.h"
#include "flight/HydraulicSystem.h"
#include "ui/Log.h"

#include "engine/scene/Debug.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using vyr::HydraulicSystem;
using vyr::VyrAircraft;

constexpr float kFrame = 1.0f / 60.0f;

struct FakeAnimator : engine::Component, HydraulicSystem::AnimationController {
    std::string parameter;
    float value = -1.0f;
    int writes = 0;
    void SetFloat(const std::string& p, float v) override
    {
        parameter = p;
        value = v;
        ++writes;
    }
};

struct FakeSound : HydraulicSystem::SoundEmitter {
    bool playing = false;
    float volume = 0.0f;
    int plays = 0, stops = 0;
    std::vector<std::string> once;
    bool IsPlaying() const override { return playing; }
    void Play() override { playing = true, ++plays; }
    void Stop() override { playing = false, ++stops; }
    void SetVolume(float v) override { volume = v; }
    void PlayOnce(const std::string& clip) override { once.push_back(clip); }
};

class Hydraulics : public vyrtest::CoreFixture {
protected:
    Hydraulics()
    {
        vyr::RegisterAircraftComponents();
        vyr::RegisterFlightComponents();
        vyr::Log::ResetLogs();
        root = scene.CreateObject("Aircraft");
        root->GetTransform().SetPosition({0.0f, 1000.0f, 0.0f});
    }
    ~Hydraulics() override
    {
        VyrAircraft::player = nullptr;
        HydraulicSystem::createSound = nullptr;
        vyr::Log::ResetLogs();
    }

    HydraulicSystem* AddSystem(const char* name, bool binary = true)
    {
        auto* h = scene.CreateObject(name, &root->GetTransform())->AddComponent<HydraulicSystem>();
        h->binary = binary;
        return h;
    }
    vyr::VyrModule* AddPart(const char* name)
    {
        auto* m = scene.CreateObject(name, &root->GetTransform())->AddComponent<vyr::VyrModule>();
        m->material = std::make_shared<vyr::ModuleMaterial>();
        return m;
    }
    /// The aircraft initializes at its first frame (an air start unless `airfield`), with `gear`.
    VyrAircraft* Init(bool airfield = false, HydraulicSystem* gear = nullptr)
    {
        aircraft = root->AddComponent<VyrAircraft>();
        aircraft->gear = gear;
        if (airfield) {
            auto squadron = std::make_shared<VyrAircraft::Squadron>();
            squadron->airfield = 0;
            aircraft->squadron = squadron;
        }
        Step();
        return aircraft;
    }
    void Seconds(float s)
    {
        for (int i = 0, n = int(s / kFrame + 0.5f); i < n; ++i) scene.Frame(kFrame);
    }
    static std::string Message(const std::string& type)
    {
        for (const vyr::Log::Message& m : vyr::Log::messages)
            if (m.type == type) return m.content;
        return "";
    }

    engine::SceneObject* root = nullptr;
    VyrAircraft* aircraft = nullptr;
};

TEST_F(Hydraulics, TravelsAtItsLoweringAndRetractingTimes)
{
    struct Case {
        float lowering, retracting, from, input, seconds, expected;
    } cases[] = {
        {3, 3, 0, 1, 2.4f, 0.8f}, // main wheels come down here
        {3, 3, 0, 1, 3.0f, 1.0f},
        {3, 3, 0, 1, 5.0f, 1.0f}, // never passes the end
        {3, 2, 1, 0, 1.0f, 0.5f}, // retracting uses its own time
        {1, 4, 0.2f, 0.6f, 0.2f, 0.4f},
        {1, 4, 0.6f, 0.2f, 1.0f, 0.35f},
    };
    HydraulicSystem* h = AddSystem("System", false);
    Init();
    for (const Case& c : cases) {
        h->loweringTime = c.lowering;
        h->retractingTime = c.retracting;
        h->SetInstant(c.from);
        h->Set(c.input);
        Seconds(c.seconds);
        EXPECT_NEAR(h->state, c.expected, 2e-3f) << c.from << " -> " << c.input << " for " << c.seconds << " s";
    }
    // Just before 2.4 s the gear is still below the main wheels' 0.8.
    h->loweringTime = h->retractingTime = 3.0f;
    h->SetInstant(0.0f);
    h->Set(true);
    Seconds(2.35f);
    EXPECT_LT(h->state, 0.8f);
    EXPECT_TRUE(h->animating);
    Seconds(1.0f);
    EXPECT_FALSE(h->animating) << "settled at the end";
}

TEST_F(Hydraulics, CommandsToggleClampAndStopOnlyWhenNotBinary)
{
    HydraulicSystem* gear = AddSystem("Gear");
    HydraulicSystem* flaps = AddSystem("Flaps", false);
    Init();
    gear->Set();
    EXPECT_EQ(gear->stateInput, 1.0f);
    gear->Set();
    EXPECT_EQ(gear->stateInput, 0.0f);
    gear->Set(7.0f);
    EXPECT_EQ(gear->stateInput, 1.0f);
    gear->Set(std::nanf(""));
    EXPECT_EQ(gear->stateInput, 1.0f) << "a NaN command changes nothing";

    struct Case {
        HydraulicSystem* system;
        float state, direction, expectedInput;
    } cases[] = {
        {flaps, 0.4f, 0.0f, 0.4f},  // holds where it is
        {gear, 0.4f, 0.0f, 1.0f},   // binary: ignored (input stays as set below)
        {flaps, 0.4f, -1.0f, 0.0f},
        {flaps, 0.4f, 1.0f, 1.0f},
        {flaps, 0.4f, 0.5f, 1.0f},  // any other value: nothing
    };
    for (const Case& c : cases) {
        c.system->SetInstant(c.state);
        c.system->Set(1.0f);
        Seconds(0.0f);
        c.system->SetDirection(c.direction);
        EXPECT_FLOAT_EQ(c.system->stateInput, c.expectedInput) << c.system->Name() << " " << c.direction;
    }
}

TEST_F(Hydraulics, StatusLines)
{
    HydraulicSystem* gear = AddSystem("Gear");
    HydraulicSystem* flaps = AddSystem("Flaps", false);
    Init();
    gear->Set(1.0f);
    EXPECT_EQ(gear->GetLog("Landing Gear", "Deploying", "Retracting", "Damaged"), "Landing Gear : Deploying");
    gear->Set(0.0f);
    EXPECT_EQ(gear->GetLog("Landing Gear", "Deploying", "Retracting", "Damaged"), "Landing Gear : Retracting");
    gear->disabled = true;
    EXPECT_EQ(gear->GetLog("Landing Gear", "Deploying", "Retracting", "Damaged"), "Landing Gear Damaged");
    EXPECT_EQ(gear->GetLog("Canopy", "Opening", "Closing", " Is Missing"), "Canopy  Is Missing");
    for (auto [state, text] : {std::pair{0.456f, "Flaps : 46 %"}, {0.0f, "Flaps : 0 %"}, {1.0f, "Flaps : 100 %"}}) {
        flaps->SetInstant(state);
        EXPECT_EQ(flaps->GetLog("Flaps", "Deploying", "Retracting", "Unoperational"), text);
    }
}

TEST_F(Hydraulics, FreezesOnlyWhenEveryEssentialPartIsGone)
{
    HydraulicSystem* plain = AddSystem("Canopy");
    HydraulicSystem* gear = AddSystem("Gear");
    vyr::VyrModule* pump = AddPart("Pump");
    vyr::VyrModule* line = AddPart("Line");
    gear->essentialParts = {pump, line};
    Init();
    EXPECT_TRUE(gear->IsEssentialPart(pump->Object()));
    EXPECT_FALSE(gear->IsEssentialPart(gear->Object()));

    pump->DamageIntegrity(1.0f); // ripped
    gear->Set(1.0f);
    plain->Set(1.0f);
    Seconds(1.5f);
    EXPECT_FALSE(gear->disabled) << "one part left still drives it";
    EXPECT_NEAR(gear->state, 0.5f, 1e-2f);

    line->Detach(); // flies on as debris: no longer this aircraft's
    Seconds(1.5f);
    EXPECT_TRUE(gear->disabled);
    EXPECT_NEAR(gear->state, 0.5f, 1e-2f) << "frozen whatever the input";
    EXPECT_FALSE(gear->animating);
    EXPECT_EQ(gear->GetLog("Landing Gear", "Deploying", "Retracting", "Damaged"), "Landing Gear Damaged");
    EXPECT_FALSE(plain->disabled) << "no essential parts: never disabled";
    EXPECT_FLOAT_EQ(plain->state, 1.0f);

    scene.DestroyImmediate(&line->Object().GetTransform().Root()->Object());
    Seconds(0.1f);
    EXPECT_TRUE(gear->disabled) << "a destroyed part is gone too";
}

TEST_F(Hydraulics, DrivesTheAnimationParameterAndTheActuatorSound)
{
    auto* animator = root->AddComponent<FakeAnimator>();
    FakeSound* sound = nullptr;
    HydraulicSystem::createSound = [&](HydraulicSystem&) {
        auto s = std::make_unique<FakeSound>();
        sound = s.get();
        return std::unique_ptr<HydraulicSystem::SoundEmitter>(std::move(s));
    };
    HydraulicSystem* gear = AddSystem("Gear");
    gear->animParameter = "GearDown";
    gear->clip = "sounds/gear";
    gear->extendedLockClip = "sounds/gear_locked";
    gear->retractedLockClip = "sounds/gear_up";
    gear->extendOnly = true;
    Init(true, gear);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(animator->parameter, "GearDown");
    EXPECT_FLOAT_EQ(animator->value, 1.0f) << "airfield start: lowered at once";

    const int writes = animator->writes;
    Seconds(0.5f);
    EXPECT_EQ(animator->writes, writes) << "written only when the state changes";
    EXPECT_FALSE(sound->playing);

    gear->Set(0.0f); // retracting: this actuator sounds only when extending
    Seconds(0.5f);
    EXPECT_FALSE(sound->playing);
    EXPECT_NEAR(animator->value, 1.0f - 0.5f / 3.0f, 1e-2f);
    Seconds(3.0f);
    EXPECT_EQ(sound->once, std::vector<std::string>{"sounds/gear_up"});

    gear->Set(1.0f);
    Seconds(0.1f);
    EXPECT_TRUE(sound->playing);
    EXPECT_NEAR(sound->volume, 0.3f, 1e-4f) << "5 per second reaches 0.3 within 0.1 s";
    Seconds(2.95f); // reaches 1 and locks
    EXPECT_EQ(sound->once.back(), "sounds/gear_locked");
    EXPECT_TRUE(sound->playing) << "fading out, not cut";
    EXPECT_LT(sound->volume, 0.3f);
    Seconds(0.1f);
    EXPECT_FALSE(sound->playing);
    EXPECT_EQ(sound->volume, 0.0f);
    EXPECT_EQ(sound->stops, 1);
}

TEST_F(Hydraulics, BadTravelTimeIsReportedAndReplaced)
{
    HydraulicSystem* h = AddSystem("Bomb Bay");
    h->loweringTime = 0.0f;
    engine::DebugCapture capture;
    Init();
    EXPECT_TRUE(capture.Contains("loweringTime")) << "names the field";
    EXPECT_FLOAT_EQ(h->loweringTime, 3.0f);
    h->Set(1.0f);
    Seconds(1.5f);
    EXPECT_NEAR(h->state, 0.5f, 1e-2f);
}

TEST_F(Hydraulics, AircraftActionsMoveTheirSystemsAndTellThePlayer)
{
    HydraulicSystem* gear = AddSystem("Gear");
    HydraulicSystem* flaps = AddSystem("Flaps", false);
    HydraulicSystem* brakes = AddSystem("Air Brakes");
    HydraulicSystem* bay = AddSystem("Bomb Bay");
    HydraulicSystem* canopy = AddSystem("Canopy");
    gear->defaultState = 1.0f;
    aircraft = root->AddComponent<VyrAircraft>();
    aircraft->gear = gear;
    aircraft->flaps = flaps;
    aircraft->airBrakes = brakes;
    aircraft->bombBay = bay;
    aircraft->cannopy = canopy;
    VyrAircraft::player = aircraft;
    Step();
    EXPECT_EQ(gear->state, 0.0f) << "air start: retracted at once";

    VyrAircraft::SetGear(*aircraft);
    EXPECT_EQ(Message("gear"), "Landing Gear : Deploying");
    VyrAircraft::SetFlaps(*aircraft, 1.0f);
    VyrAircraft::SetAirBrakes(*aircraft);
    VyrAircraft::SetBombBay(*aircraft);
    VyrAircraft::SetCanopy(*aircraft);
    EXPECT_EQ(Message("flaps"), "Flaps : 0 %");
    EXPECT_EQ(Message("airbrakes"), "Airbrakes : Deploying");
    EXPECT_EQ(Message("bombbay"), "Bomb Bay : Opening");
    EXPECT_EQ(Message("canopy"), "Canopy : Opening");
    Seconds(1.5f);
    for (HydraulicSystem* h : {gear, flaps, brakes, bay, canopy}) EXPECT_NEAR(h->state, 0.5f, 1e-2f) << h->Name();
    VyrAircraft::SetFlaps(*aircraft, 0.0f);
    EXPECT_FLOAT_EQ(aircraft->FlapsState(), flaps->stateInput) << "flaps stop where they are";
    VyrAircraft::SetBombBay(*aircraft);
    EXPECT_EQ(Message("bombbay"), "Bomb Bay : Closing");
}

} // namespace
