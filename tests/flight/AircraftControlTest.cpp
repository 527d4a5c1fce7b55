// The flight controls: the director's geometry and limits on a bare aircraft whose
// pose and speed the test sets, the sign conventions on the shipped P-51D's control
// surfaces, the director flying each shipped fighter onto points (a turn, a climb, a
// point behind, a point under the ground) with its template's gains, and the player's
// stick reaching the aircraft through the shipped input actions on the virtual device.

#include "AirframeFixture.h"
#include "game/Game.h"
#include "player/PlayerFlightControls.h"

#include "aircraft/AircraftCard.h"
#include "aircraft/VyrAircraft.h"
#include "core/ObjectData.h"
#include "flight/AircraftControl.h"
#include "flight/EngineLibrary.h"
#include "weapons/WeaponsLibrary.h"
#include "flight/VyrAirframe.h"
#include "game/MapData.h"
#include "game/MapTool.h"
#include "support/TestFolder.h"

#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/input/VirtualInputDevice.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/store/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using engine::Vector3;
using vyr::AircraftControl;
using vyr::Game;
using vyr::PlayerFlightControls;
using vyr::VyrAircraft;

/// Angle (degrees) between the aircraft's nose and the direction to `point`.
float NoseAngle(const VyrAircraft& a, const Vector3& point)
{
    const engine::Transform& t = a.GetTransform();
    return engine::Angle(t.Forward(), point - t.Position());
}

class ControlFixture : public vyrtest::AirframeFixture {
protected:
    ControlFixture()
    {
        vyr::EngineLibrary::SetContentRoot(VYR_CONTENT_DIR);
        vyr::WeaponsLibrary::SetContentRoot(VYR_CONTENT_DIR);
        PlayerFlightControls::Reset();
        VyrAircraft::player = nullptr;
    }
    ~ControlFixture() override
    {
        PlayerFlightControls::Reset();
        VyrAircraft::player = nullptr;
    }

    /// A bare aircraft (no parts): only its body and air data, which Place sets.
    VyrAircraft* Bare()
    {
        engine::SceneObject* root = scene.CreateObject("Aircraft");
        root->GetTransform().SetPosition({0.0f, 1000.0f, 0.0f});
        VyrAircraft* a = root->AddComponent<VyrAircraft>();
        scene.Frame(1.0f / 60.0f);
        return a;
    }

    /// Puts the aircraft at `position` with `rotation`, flying along its nose at `speed`,
    /// and starts a step so the air data reads the new state.
    void Place(VyrAircraft& a, const Vector3& position, float speed,
               const engine::Quaternion& rotation = engine::kIdentityRotation)
    {
        a.rb->GetTransform().SetPosition(position);
        a.rb->GetTransform().SetRotation(rotation);
        a.rb->SetVelocity(rotation * engine::kForward * speed);
        a.rb->SetAngularVelocity(engine::kZero);
        a.data->FixedUpdate();
    }
};

// ---- The director's geometry and limits ------------------------------------------------

TEST_F(ControlFixture, BelowFiveMetresPerSecondTheDirectorGivesNothingAndLeavesItsRegulatorsAlone)
{
    VyrAircraft* a = Bare();
    a->pidPitch.pidValues = a->pidRoll.pidValues = {1.0f, 1.0f, 0.0f};
    const Vector3 aside{500.0f, 1300.0f, 500.0f};
    for (float speed : {0.0f, 4.9f}) {
        Place(*a, {0.0f, 1000.0f, 0.0f}, speed);
        EXPECT_EQ(AircraftControl::TrackingInputs(aside, *a, 30.0f, 1.0f, true), engine::kZero) << speed;
    }
    EXPECT_EQ(a->pidPitch.integral, 0.0f);
    EXPECT_EQ(a->pidRoll.integral, 0.0f);
    Place(*a, {0.0f, 1000.0f, 0.0f}, 60.0f);
    EXPECT_NE(AircraftControl::TrackingInputs(aside, *a, 30.0f, 1.0f, true), engine::kZero) << "flying speed";
}

TEST_F(ControlFixture, TheSteeringPointLiesWithinSixtyDegreesAndFiveHundredAndOneMetres)
{
    const Vector3 at{100.0f, 1000.0f, -50.0f};
    const Vector3 forward = engine::kForward;
    struct Case {
        Vector3 offset;  ///< target − aircraft
        float angle;     ///< of the steering point off the nose. unit: degrees
        float distance;  ///< of the steering point. unit: m
        const char* what;
    };
    const float r120 = 120.0f * engine::Deg2Rad;
    const Case cases[] = {
        {Vector3(std::sin(r120), 0.0f, std::cos(r120)) * 2000.0f, 60.0f, 501.0f, "120° right, 2 km"},
        {Vector3(0.0f, std::sin(r120), std::cos(r120)) * 2000.0f, 60.0f, 501.0f, "120° up, 2 km"},
        {Vector3(0.0f, 0.0f, 300.0f), 0.0f, 300.0f, "300 m straight ahead"},
        {Vector3(30.0f, -40.0f, 300.0f), engine::Angle(forward, {30.0f, -40.0f, 300.0f}),
         engine::Magnitude(Vector3(30.0f, -40.0f, 300.0f)), "within 60° and 500 m"},
        {Vector3(0.0f, 0.0f, -3000.0f), 60.0f, 501.0f, "straight behind"},
    };
    for (const Case& k : cases) {
        const Vector3 p = AircraftControl::SteeringPoint(at + k.offset, at, forward);
        const Vector3 d = p - at;
        EXPECT_NEAR(engine::Magnitude(d), k.distance, 0.01f) << k.what;
        EXPECT_NEAR(engine::Angle(forward, d), k.angle, 0.01f) << k.what;
        // Turned in the plane of the nose and the target.
        if (k.angle > 0.0f && k.offset.z > -2999.0f) {
            const float rest = std::max(engine::Angle(forward, k.offset) - 60.0f, 0.0f);
            EXPECT_NEAR(engine::Angle(d, k.offset), rest, 0.01f) << k.what;
        }
    }
    EXPECT_EQ(AircraftControl::SteeringPoint(at + Vector3(30.0f, -40.0f, 300.0f), at, forward),
              at + Vector3(30.0f, -40.0f, 300.0f))
        << "a near point stays where it is";
    const Vector3 behind = AircraftControl::SteeringPoint(at + Vector3(0.0f, 0.0f, -3000.0f), at, forward) - at;
    EXPECT_NEAR(behind.y, 0.0f, 1e-3f) << "a point straight behind is reached by a level turn";
    EXPECT_EQ(AircraftControl::SteeringPoint(at, at, forward), at) << "no target, no steering point";
}

TEST_F(ControlFixture, SignsOfTheErrorsFollowTheAircraftsAxesWhateverItsAttitude)
{
    // Unit proportional regulators show the errors themselves: pitch error in degrees / 90,
    // roll error (degrees / 180).
    VyrAircraft* a = Bare();
    a->pidPitch.pidValues = {1.0f / 90.0f, 0.0f, 0.0f};
    a->pidRoll.pidValues = {1.0f, 0.0f, 0.0f};
    a->cruiseSpeed = 1000.0f;
    const Vector3 at{0.0f, 2000.0f, 0.0f};
    // Rolled 90° right (right wing down): the aircraft's "up" points to world +x.
    const engine::Quaternion rolledRight = engine::Euler(0.0f, 0.0f, -90.0f);
    struct Case {
        engine::Quaternion attitude;
        Vector3 offset;
        float pitchSign, rollSign;
        const char* what;
    };
    const Case cases[] = {
        {engine::kIdentityRotation, {0.0f, 100.0f, 400.0f}, 1.0f, 0.0f, "above the nose: pull, no roll"},
        {engine::kIdentityRotation, {0.0f, -100.0f, 400.0f}, -1.0f, 0.0f, "below the nose: push"},
        {engine::kIdentityRotation, {200.0f, 0.0f, 400.0f}, 0.0f, 1.0f, "to the right: roll right"},
        {engine::kIdentityRotation, {-200.0f, 0.0f, 400.0f}, 0.0f, -1.0f, "to the left: roll left"},
        {rolledRight, {200.0f, 0.0f, 400.0f}, 1.0f, 0.0f, "banked towards it: pull"},
    };
    for (const Case& k : cases) {
        Place(*a, at, 100.0f, k.attitude);
        const Vector3 c = AircraftControl::TrackingInputs(at + k.offset, *a, 0.0f, 0.0f, false);
        EXPECT_EQ(c.y, 0.0f) << k.what << ": the director never uses the rudder";
        if (k.pitchSign == 0.0f) EXPECT_NEAR(c.x, 0.0f, 1e-4f) << k.what;
        else EXPECT_GT(c.x * k.pitchSign, 0.05f) << k.what;
        if (k.rollSign == 0.0f) EXPECT_NEAR(c.z, 0.0f, 1e-4f) << k.what;
        else EXPECT_GT(c.z * k.rollSign, 0.05f) << k.what;
    }
}

TEST_F(ControlFixture, LevelingRollsTheShortWayToTheWantedBankOnlyWhenTheTargetIsNearlyAhead)
{
    VyrAircraft* a = Bare();
    a->pidRoll.pidValues = {1.0f, 0.0f, 0.0f};
    const Vector3 at{0.0f, 2000.0f, 0.0f};
    struct Case {
        float bank, targetRoll, leveling;
        float rollError; ///< (bank − targetRoll) wrapped, × leveling / 180
        const char* what;
    };
    const Case cases[] = {
        {30.0f, 0.0f, 1.0f, 30.0f / 180.0f, "left wing down: roll right"},
        {-30.0f, 0.0f, 0.5f, -15.0f / 180.0f, "right wing down, half levelling"},
        {20.0f, 60.0f, 1.0f, -40.0f / 180.0f, "towards a wanted left bank"},
        {-170.0f, 30.0f, 1.0f, 160.0f / 180.0f, "−200° is 160°: the short way, not −200°"},
        {170.0f, -30.0f, 1.0f, -160.0f / 180.0f, "200° is −160°"},
        {30.0f, 0.0f, 0.0f, 0.0f, "no levelling"},
    };
    for (const Case& k : cases) {
        Place(*a, at, 100.0f, engine::Euler(0.0f, 0.0f, k.bank));
        ASSERT_NEAR(a->data->bankAngle.Get(), k.bank, 0.01f) << "bank as the air data reads it";
        if (std::abs(k.bank) < 90.0f) {
            EXPECT_EQ(a->GetTransform().Right().y > 0.0f, k.bank > 0.0f) << "positive bank: left wing down";
        }
        // Straight ahead in the aircraft's own axes, so only the bank error is left.
        const Vector3 c = AircraftControl::TrackingInputs(at + a->GetTransform().Forward() * 400.0f, *a,
                                                          k.targetRoll, k.leveling, false);
        EXPECT_NEAR(c.z, k.rollError, 1e-4f) << k.what;
    }
    // Beyond bankTurnAngle off the nose the wanted bank no longer counts: only the turn.
    Place(*a, at, 100.0f, engine::Euler(0.0f, 0.0f, 30.0f));
    const Vector3 up20 = at + engine::Euler(0.0f, 0.0f, 30.0f) * Vector3(0.0f, std::sin(0.35f), std::cos(0.35f)) * 400.0f;
    EXPECT_NEAR(AircraftControl::TrackingInputs(up20, *a, 0.0f, 1.0f, false).z, 0.0f, 1e-4f);
}

TEST_F(ControlFixture, ThePullFadesAboveCruiseSpeedAndWhileRollingHard)
{
    VyrAircraft* a = Bare();
    a->pidPitch.pidValues = {0.05f, 0.0f, 0.0f};
    const Vector3 at{0.0f, 1000.0f, 0.0f};
    Place(*a, at, 150.0f);
    const float ias = a->data->ias.Get();
    const Vector3 above = at + Vector3(0.0f, std::sin(0.1f), std::cos(0.1f)) * 400.0f;
    a->cruiseSpeed = ias;
    const float full = AircraftControl::TrackingInputs(above, *a, 0.0f, 0.0f, false).x;
    EXPECT_NEAR(full, 0.05f * 0.1f * 57.29578f, 1e-4f);
    a->cruiseSpeed = ias / 2.0f;
    EXPECT_NEAR(AircraftControl::TrackingInputs(above, *a, 0.0f, 0.0f, false).x, full / 4.0f, 1e-5f)
        << "at twice cruise speed, a quarter";
    a->cruiseSpeed = ias * 2.0f;
    EXPECT_NEAR(AircraftControl::TrackingInputs(above, *a, 0.0f, 0.0f, false).x, full, 1e-5f)
        << "below cruise speed, no fade";

    // A full roll command halves the pull.
    a->cruiseSpeed = ias;
    a->pidRoll.pidValues = {100.0f, 0.0f, 0.0f};
    const Vector3 c = AircraftControl::TrackingInputs(above + Vector3(50.0f, 0.0f, 0.0f), *a, 0.0f, 0.0f, false);
    EXPECT_FLOAT_EQ(c.z, 1.0f);
    a->pidRoll.pidValues = engine::kZero;
    const Vector3 unrolled = AircraftControl::TrackingInputs(above + Vector3(50.0f, 0.0f, 0.0f), *a, 0.0f, 0.0f, false);
    EXPECT_NEAR(c.x, 0.5f * unrolled.x, 1e-5f);
}

// ---- Bank protection near the ground ---------------------------------------------------

TEST_F(ControlFixture, BankProtectionThirtyMetresAboveTheGround)
{
    // At 30 m the allowed bank is 45°. Roll errors: negative (rolling left) steepens a left
    // bank (positive bankAngle).
    struct Case {
        float bank, rollError, expected;
        const char* what;
    };
    const Case cases[] = {
        {20.0f, -0.3f, -0.3f, "20°: a steepening error passes in full"},
        {20.0f, 0.3f, 0.3f, "20°: levelling passes"},
        {45.0f, -0.3f, 0.0f, "45°: steepening cut to 0"},
        {45.0f, 0.3f, 0.3f, "45°: levelling passes"},
        {56.25f, -0.3f, 0.5f, "56.25°: half towards level"},
        {56.25f, 0.1f, 0.5f, "56.25°: half towards level, whatever was asked"},
        {67.5f, -0.3f, 1.0f, "67.5°: full towards level"},
        {120.0f, -0.3f, 1.0f, "beyond: full towards level"},
        {-56.25f, 0.3f, -0.5f, "right bank: towards level is a left roll"},
        {-33.75f, 0.4f, 0.2f, "right bank, 3/4 of the allowed bank: half of a steepening error"},
        {0.0f, -0.3f, -0.3f, "level: any roll passes"},
    };
    for (const Case& k : cases)
        EXPECT_NEAR(AircraftControl::ProtectBank(k.rollError, k.bank, 30.0f, 200.0f), k.expected, 1e-5f) << k.what;

    // The allowed bank grows with height: 45° at 50 m and below, 180° from 250 m.
    EXPECT_NEAR(AircraftControl::ProtectBank(-0.3f, 45.0f, 50.0f, 200.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(AircraftControl::ProtectBank(-0.3f, 90.0f, 250.0f, 200.0f), -0.3f, 1e-5f);
    EXPECT_NEAR(AircraftControl::ProtectBank(-0.3f, 179.0f, 250.0f, 200.0f), -0.3f * (1.0f - (179.0f - 90.0f) / 90.0f), 1e-4f)
        << "inverted flight is allowed high up";
    EXPECT_NEAR(AircraftControl::ProtectBank(-0.3f, 112.5f, 150.0f, 200.0f), 0.0f, 1e-5f) << "half-way: 112.5°";
    EXPECT_TRUE(std::isfinite(AircraftControl::ProtectBank(-0.3f, 45.0f, 50.0f, 0.0f))) << "no inverted band";
}

TEST_F(ControlFixture, TheDirectorAppliesTheBankProtectionOnlyWithTheAssist)
{
    VyrAircraft* a = Bare();
    a->pidRoll.pidValues = {1.0f, 0.0f, 0.0f};
    const Vector3 at{0.0f, 30.0f, 0.0f}; // sea level below: 30 m above the ground
    const engine::Quaternion leftBank = engine::Euler(0.0f, 0.0f, 60.0f);
    Place(*a, at, 100.0f, leftBank);
    ASSERT_NEAR(a->data->relativeAltitude.Get(), 30.0f, 0.5f);
    // Left of the nose in the aircraft's axes (and above the aircraft, so that the terrain
    // assist keeps the point): the director wants to roll further left.
    const Vector3 target = at + leftBank * Vector3(-100.0f, 400.0f, 400.0f);
    ASSERT_GT(target.y, at.y);
    EXPECT_LT(AircraftControl::TrackingInputs(target, *a, 0.0f, 0.0f, false).z, 0.0f);
    // 60° at 30 m: m = 2 (7.5 / 45 − 0.5) = −2/3, so two thirds towards level.
    EXPECT_NEAR(AircraftControl::TrackingInputs(target, *a, 0.0f, 0.0f, true).z, 2.0f / 3.0f, 1e-3f);
}

// ---- Ground avoidance --------------------------------------------------------------------

class AssistFixture : public ControlFixture {
protected:
    /// A map with a plateau of `height` m from z = `fromZ` on, flat sea level before it; the
    /// grid covers x −1000…1000, z −1000…3000 at 50 m.
    void Plateau(float height, float fromZ)
    {
        engine::SceneObject* o = scene.CreateObject("Map");
        auto* map = o->AddComponent<vyr::MapData>();
        map->maxHeight = 1000.0f;
        map->spaceBetweenPoints = 50.0f;
        map->origin = {-1000.0f, -1000.0f};
        map->heightMap.resize(41);
        for (auto& column : map->heightMap) {
            column.array.resize(81);
            for (int k = 0; k < 81; ++k)
                column.array[k] = vyr::MapData::EncodeHeight(-1000.0f + 50.0f * float(k) >= fromZ ? height : 0.0f,
                                                             map->maxHeight);
        }
        auto* tool = o->AddComponent<vyr::MapTool>();
        tool->SetMapData(map);
        tools.push_back(tool);
    }
    std::vector<vyr::MapTool*> tools;
};

TEST_F(AssistFixture, APointLevelOrAboveIsKeptAndAFastAircraftIsSentStraightUp)
{
    VyrAircraft* a = Bare();
    a->maxSpeed = 200.0f;
    const Vector3 at{0.0f, 3000.0f, 0.0f};
    Place(*a, at, 150.0f);
    for (const Vector3& t : {at + Vector3(0.0f, 0.0f, 400.0f), at + Vector3(300.0f, 10.0f, -40.0f)})
        EXPECT_EQ(AircraftControl::AssistTarget(t, *a), t);

    // High up and level: a point below is only turned into the point 500 m along it.
    const Vector3 below = at + Vector3(0.0f, -300.0f, 400.0f);
    const Vector3 p = AircraftControl::AssistTarget(below, *a);
    EXPECT_NEAR(engine::Distance(p, at), 500.0f, 0.01f);
    EXPECT_NEAR(engine::Angle(p - at, below - at), 0.0f, 0.01f);

    Place(*a, at, 210.0f); // faster than 80 % of maxSpeed, indicated
    ASSERT_GT(a->data->ias.Get(), 0.8f * a->maxSpeed);
    const Vector3 up = AircraftControl::AssistTarget(below, *a);
    EXPECT_NEAR(engine::Distance(up, at + Vector3(0.0f, 500.0f, 0.0f)), 0.0f, 0.01f);
}

TEST_F(AssistFixture, NearTheGroundTheDiveIsFlattenedOntoTheHeadingAndBelowTheFloorItClimbs)
{
    VyrAircraft* a = Bare();
    a->maxSpeed = 1000.0f;
    const engine::Quaternion dive = engine::Euler(45.0f, 30.0f, 0.0f); // 45° nose down, heading 30°
    const Vector3 forward = dive * engine::kForward;
    const Vector3 heading = engine::Normalized(Vector3(forward.x, 0.0f, forward.z));

    // 300 m, 150 m/s in a 45° dive: 250 m above the floor, 2.36 s away, well inside the 6 s.
    Place(*a, {0.0f, 300.0f, 0.0f}, 150.0f, dive);
    const Vector3 at = a->data->position.Get();
    const Vector3 aside = at + engine::Euler(60.0f, 120.0f, 0.0f) * engine::kForward * 400.0f;
    const Vector3 p = AircraftControl::AssistTarget(aside, *a) - at;
    const float clearance = a->data->altitude.Get() - 50.0f;
    EXPECT_NEAR(engine::Angle(engine::Normalized(Vector3(p.x, 0.0f, p.z)), heading), 0.0f, 0.01f)
        << "keeps its own heading";
    const float slope = p.y / engine::Magnitude(Vector3(p.x, 0.0f, p.z));
    const float gsp = a->data->gsp.Get();
    const float h = engine::Magnitude(Vector3(forward.x, 0.0f, forward.z));
    EXPECT_NEAR(slope, -clearance / (gsp * 6.0f) / h, 1e-3f) << "the slope that reaches the floor in 6 s";
    EXPECT_NEAR(engine::Magnitude(p), 500.0f, 0.01f);

    // Inverted, the allowed time is three times longer: the correction starts sooner and
    // aims to reach the floor in 18 s, a shallower slope.
    Place(*a, {0.0f, 300.0f, 0.0f}, 150.0f, dive * engine::Euler(0.0f, 0.0f, 180.0f));
    const Vector3 pi = AircraftControl::AssistTarget(aside, *a) - at;
    EXPECT_NEAR(pi.y / engine::Magnitude(Vector3(pi.x, 0.0f, pi.z)), -clearance / (gsp * 18.0f) / h, 1e-3f);

    // 30 m: under the 50 m floor, so the point is above the aircraft.
    Place(*a, {0.0f, 30.0f, 0.0f}, 150.0f, dive);
    EXPECT_GT(AircraftControl::AssistTarget(aside, *a).y, 30.0f);
}

TEST_F(AssistFixture, TheProbeReadsTheTerrain500MetresAhead)
{
    VyrAircraft* a = Bare();
    a->maxSpeed = 1000.0f;
    const Vector3 at{0.0f, 300.0f, 0.0f};
    const Vector3 gentlyDown = at + Vector3(0.0f, -40.0f, 400.0f);
    Place(*a, at, 150.0f);
    const Vector3 overSea = AircraftControl::AssistTarget(gentlyDown, *a);
    EXPECT_LT(overSea.y, at.y) << "over the sea there is room to descend";

    Plateau(280.0f, 400.0f); // 20 m below the aircraft, from 400 m ahead
    a->data->SetHeightLookup(tools.back());
    Place(*a, at, 150.0f);
    ASSERT_NEAR(a->data->relativeAltitude.Get(), 300.0f, 1.0f) << "the ground under the aircraft is still the sea";
    EXPECT_GT(AircraftControl::AssistTarget(gentlyDown, *a).y, at.y) << "the plateau ahead: climb";
}

// ---- The shipped fighter ------------------------------------------------------------------

/// Flies the director each fixed step, as a pilot seat does, and keeps what the tests check.
class DirectorPilot : public engine::Component {
public:
    static constexpr int kExecutionOrder = -100;

    VyrAircraft* aircraft = nullptr;
    Vector3 target{0.0f};
    float targetRoll = 0.0f;
    float levelingFactor = 1.0f;
    bool assist = false;
    bool flying = true;

    float lowest = 1e9f;   ///< m, world height
    float highestG = 0.0f; ///< the air data's averaged load factor. unit: g

    void FixedUpdate() override
    {
        if (!flying || !aircraft) return;
        AircraftControl::Tracking(target, *aircraft, targetRoll, levelingFactor, assist);
        lowest = std::min(lowest, aircraft->GetTransform().Position().y);
        highestG = std::max(highestG, std::abs(aircraft->data->gForce()));
    }
};

class FighterFixture : public ControlFixture {
protected:
    static nlohmann::json ReadContent(const std::string& id)
    {
        std::ifstream in(std::string(VYR_CONTENT_DIR) + "/" + id + ".json");
        EXPECT_TRUE(in.good()) << id;
        return nlohmann::json::parse(in);
    }

    /// The shipped fighter `type` at `position` and `rotation`, engines on, at its card's
    /// starting speed, with a DirectorPilot that does not fly yet.
    VyrAircraft* Fighter(const Vector3& position, const engine::Quaternion& rotation = engine::kIdentityRotation)
    {
        engine::ErrorReport report;
        const engine::Template t = engine::Template::Load(ReadContent("aircraft/" + type), type + ".json", report);
        vyr::AircraftCard card = vyr::AircraftCard::FromJson(ReadContent("aircraft/cards/" + type), type, report);
        // The crew's components live in a library these tests do not link: their nodes load
        // empty, which leaves the flying parts as they are.
        for (const engine::ContentError& e : report.Errors())
            EXPECT_NE(e.message.find("unknown component type"), std::string::npos) << e.ToString();
        engine::SceneObject* o = t.Instantiate(scene, position, rotation);
        auto* a = o ? o->GetComponent<VyrAircraft>() : nullptr;
        if (!a) return nullptr;
        a->card = card;
        a->Initialize();
        VyrAircraft::SetEngines(*a, true, true);
        pilot = o->AddComponent<DirectorPilot>();
        pilot->aircraft = a;
        pilot->flying = false;
        scene.Frame(1.0f / 60.0f);
        return a;
    }

    void Fly(float seconds)
    {
        for (int i = 0; i < int(seconds * 60.0f + 0.5f); ++i) scene.Frame(1.0f / 60.0f);
    }

    /// Flies the director towards `target` until the nose is within `within` degrees of it
    /// or `limit` seconds passed; the time taken, or a negative number when it never got there.
    float FlyUntilOnTarget(const VyrAircraft& a, float within, float limit)
    {
        pilot->flying = true;
        for (int i = 0; i < int(limit * 60.0f); ++i) {
            scene.Frame(1.0f / 60.0f);
            if (NoseAngle(a, pilot->target) < within) return float(i + 1) / 60.0f;
        }
        return -1.0f;
    }

    /// The largest angle off the target over `seconds` of flight.
    float LargestAngleOver(const VyrAircraft& a, float seconds)
    {
        float largest = 0.0f;
        for (int i = 0; i < int(seconds * 60.0f); ++i) {
            scene.Frame(1.0f / 60.0f);
            largest = std::max(largest, NoseAngle(a, pilot->target));
        }
        return largest;
    }

    /// The time the aircraft needs to turn its nose by `degrees` at 3/8 of its structural
    /// load limit (3 g for an 8 g fighter: about what the elevator of these fighters holds at
    /// cruise, well inside the limit) and its cruise speed (ω = g √(n² − 1) / V), plus
    /// `margin` seconds to roll in and settle. A faster or weaker fighter gets longer.
    static float TurnTime(const VyrAircraft& a, float degrees, float margin)
    {
        const float n = 0.375f * a.maxG;
        const float rate = 9.81f * std::sqrt(n * n - 1.0f) / a.cruiseSpeed; // rad/s
        return degrees * engine::Deg2Rad / rate + margin;
    }

    static bool Intact(const VyrAircraft& a)
    {
        for (const vyr::VyrAirframe* f : a.airframes)
            if (f->ripped || f->StructureIntegrity() < 0.999f) return false;
        return !a.destroyed;
    }

    std::string type = "p51d";
    DirectorPilot* pilot = nullptr;
};

/// The director's scenarios on each shipped fighter, with the gains of its template.
class DirectorScenario : public FighterFixture, public ::testing::WithParamInterface<const char*> {
protected:
    DirectorScenario() { type = GetParam(); }
};

TEST_F(FighterFixture, ControlSignsOnTheShippedFighterMatchTheDirectorsConventions)
{
    // Each command held for a second from straight and level flight at 2,000 m.
    struct Case {
        Vector3 command;
        const char* what;
    };
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f}, "positive pitch raises the nose"},
        {{0.0f, 1.0f, 0.0f}, "positive yaw turns the nose left"},
        {{0.0f, 0.0f, 1.0f}, "positive roll rolls right: the bank angle goes negative"},
    };
    float x = 0.0f;
    for (const Case& k : cases) {
        VyrAircraft* a = Fighter({x, 2000.0f, 0.0f});
        x += 500.0f;
        ASSERT_NE(a, nullptr);
        const float pitch0 = a->data->pitchAngle.Get(), heading0 = a->data->heading.Get();
        for (int i = 0; i < 60; ++i) {
            a->SetControls(k.command, false, false);
            scene.Frame(1.0f / 60.0f);
        }
        const float pitch = a->data->pitchAngle.Get() - pitch0;
        const float turn = engine::DeltaAngle(heading0, a->data->heading.Get()); // positive: right
        const float bank = a->data->bankAngle.Get();
        if (k.command.x > 0.0f) {
            EXPECT_GT(pitch, 5.0f) << k.what;
        }
        if (k.command.y > 0.0f) {
            EXPECT_LT(turn, -1.0f) << k.what;
        }
        if (k.command.z > 0.0f) {
            EXPECT_LT(bank, -20.0f) << k.what;
            EXPECT_LT(a->GetTransform().Right().y, -0.3f) << "and the right wing is the low one";
        }
    }
}

TEST_P(DirectorScenario, TheDirectorTurnsNinetyDegreesWithoutOvershoot)
{
    VyrAircraft* a = Fighter({0.0f, 2000.0f, 0.0f});
    ASSERT_NE(a, nullptr);
    pilot->target = Vector3(6000.0f, 2000.0f, 0.0f); // 90° right, far
    const float limit = TurnTime(*a, 90.0f, 4.0f);
    const float t = FlyUntilOnTarget(*a, 5.0f, limit);
    EXPECT_GT(t, 0.0f) << "not on target within " << limit << " s; off by " << NoseAngle(*a, pilot->target);
    const float over = LargestAngleOver(*a, 8.0f);
    EXPECT_LT(over, 8.0f) << "overshoot or oscillation after reaching it";
    EXPECT_GT(a->data->bankAngle.Get(), -15.0f) << "wings about level once on target";
    EXPECT_LT(a->data->bankAngle.Get(), 15.0f);
    EXPECT_LT(pilot->highestG, a->maxG) << "within the structural limit";
    EXPECT_TRUE(Intact(*a));
}

TEST_P(DirectorScenario, TheDirectorClimbsOntoAPointAboveTheNose)
{
    VyrAircraft* a = Fighter({0.0f, 1500.0f, 0.0f});
    ASSERT_NE(a, nullptr);
    pilot->target = Vector3(0.0f, 1500.0f + 2500.0f, 5000.0f); // 26.6° up
    const float limit = TurnTime(*a, 26.6f, 4.0f);
    const float t = FlyUntilOnTarget(*a, 3.0f, limit);
    EXPECT_GT(t, 0.0f) << "not on target within " << limit << " s; off by " << NoseAngle(*a, pilot->target);
    const float over = LargestAngleOver(*a, 5.0f);
    EXPECT_LT(over, 6.0f) << "overshoot or oscillation after reaching it";
    EXPECT_GT(a->data->vsp.Get(), 30.0f) << "climbing";
    EXPECT_TRUE(Intact(*a));
}

TEST_P(DirectorScenario, TheDirectorTurnsRoundOntoAPointBehind)
{
    VyrAircraft* a = Fighter({0.0f, 2500.0f, 0.0f});
    ASSERT_NE(a, nullptr);
    // 165° off to the right: dead astern the shortest way round is as much a loop as a turn,
    // and the slightest nose-down attitude makes it a dive (a split-S).
    const float off = 165.0f * engine::Deg2Rad;
    pilot->target = Vector3(0.0f, 2500.0f, 0.0f) + Vector3(std::sin(off), 0.0f, std::cos(off)) * 4000.0f;
    const float limit = TurnTime(*a, 165.0f, 5.0f);
    const float t = FlyUntilOnTarget(*a, 5.0f, limit);
    EXPECT_GT(t, 0.0f) << "not on target within " << limit << " s; off by " << NoseAngle(*a, pilot->target);
    const float over = LargestAngleOver(*a, 6.0f);
    EXPECT_LT(over, 8.0f) << "overshoot or oscillation after reaching it";
    EXPECT_GT(pilot->lowest, 1500.0f) << "a turn, not a dive";
    EXPECT_LT(pilot->highestG, a->maxG);
    EXPECT_TRUE(Intact(*a));
}

TEST_P(DirectorScenario, WithTheAssistAPointUnderTheGroundDoesNotFlyTheAircraftIntoIt)
{
    // 150 m over the sea, told to fly at a point 2 km under it: without the assist the
    // director dives into the sea, with it the aircraft levels off above the floor.
    for (bool assist : {false, true}) {
        PlayerFlightControls::Reset();
        VyrAircraft* a = Fighter({assist ? 2000.0f : 0.0f, 150.0f, 0.0f});
        ASSERT_NE(a, nullptr);
        pilot->target = a->GetTransform().Position() + Vector3(0.0f, -2000.0f, 3000.0f);
        pilot->assist = assist;
        pilot->flying = true;
        Fly(20.0f);
            if (assist) {
            EXPECT_GT(pilot->lowest, 20.0f) << "no ground impact";
            EXPECT_TRUE(Intact(*a));
        } else {
            EXPECT_LT(pilot->lowest, 0.0f) << "the scenario is a real threat";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fighters, DirectorScenario, ::testing::Values("p51d", "spitfire1", "bf109e4"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// ---- The player's stick ---------------------------------------------------------------------

class PlayerFixture : public FighterFixture {
protected:
    PlayerFixture()
    {
        engine::ErrorReport report;
        actions = engine::InputActionAsset::FromJson(ReadContent("input/Actions"), "Actions.json", report);
        EXPECT_TRUE(report.Empty()) << report.ToString();
        input.Attach(*actions, report);
        actions->Enable();
    }
    ~PlayerFixture() override { PlayerFlightControls::UnbindActions(); }

    engine::InputControlPath Control(const char* path)
    {
        std::string error;
        auto c = engine::VirtualInputDevice::FindControl(path, error);
        EXPECT_TRUE(c) << path << ": " << error;
        return c ? *c : engine::InputControlPath{};
    }

    /// Pitch and roll on the gamepad's right stick, rudder on the left one.
    void Stick(float pitch, float roll, float rudder)
    {
        input.Virtual().Write(Control("<Gamepad>/rightStick"), engine::Vector2(roll, pitch));
        input.Virtual().Write(Control("<Gamepad>/leftStick"), engine::Vector2(rudder, 0.0f));
        input.Update();
    }

    engine::InputSystem input;
    std::unique_ptr<engine::InputActionAsset> actions;
};

TEST_F(PlayerFixture, TheDirectSchemePassesTheStickThroughWithTheSignOfInvertPitch)
{
    VyrAircraft* a = Fighter({0.0f, 2000.0f, 0.0f});
    ASSERT_NE(a, nullptr);
    vyr::Game::fullElevator = true; // straight to the elevator: the command is the stick's
    PlayerFlightControls::BindActions(*actions);
    Stick(0.5f, -0.25f, 0.75f);

    engine::test::TestFolder folder;
    struct Case {
        int invertPitch;
        float pitch;
    };
    // The stick's values after the gamepad's dead zone.
    const float pitch = actions->FindAction("General/Pitch")->ReadValue<float>();
    const float roll = actions->FindAction("General/Roll")->ReadValue<float>();
    const float rudder = actions->FindAction("General/Rudder")->ReadValue<float>();
    ASSERT_GT(pitch, 0.3f);
    ASSERT_LT(roll, -0.1f);
    ASSERT_GT(rudder, 0.5f);
    for (const Case k : {Case{0, -pitch}, Case{1, pitch}}) {
        engine::SettingsStore store(folder.Path() / "settings.json", [](const std::string&) {});
        store.SetInt("InvertPitch", k.invertPitch);
        PlayerFlightControls::ReadSettings(store);
        PlayerFlightControls::PlayerFixed(*a);
        EXPECT_TRUE(a->controlSent);
        EXPECT_FLOAT_EQ(a->controlTarget.x, k.pitch) << "InvertPitch " << k.invertPitch;
        EXPECT_FLOAT_EQ(a->controlTarget.y, -rudder) << "the rudder is negated: right pedal, nose right";
        EXPECT_FLOAT_EQ(a->controlTarget.z, roll);
    }

    // Stored as another type, the setting reads as its default.
    engine::SettingsStore odd(folder.Path() / "odd.json", [](const std::string&) {});
    odd.SetString("InvertPitch", "1");
    PlayerFlightControls::ReadSettings(odd);
    EXPECT_FALSE(PlayerFlightControls::invertPitch);

    // Held back for a second, the stick raises the nose of the real aircraft.
    const float pitch0 = a->data->pitchAngle.Get();
    Stick(-1.0f, 0.0f, 0.0f);
    for (int i = 0; i < 60; ++i) {
        PlayerFlightControls::PlayerFixed(*a);
        scene.Frame(1.0f / 60.0f);
    }
    EXPECT_GT(a->data->pitchAngle.Get(), pitch0 + 5.0f) << "stick back (negative pitch axis): nose up";
}

TEST_F(PlayerFixture, FullElevatorBypassesThePitchRegulatorAndTheMouseStickKeepsItOnlyInFreeLook)
{
    VyrAircraft* a = Fighter({0.0f, 2000.0f, 0.0f});
    ASSERT_NE(a, nullptr);
    PlayerFlightControls::BindActions(*actions);
    vyr::Game::playerInPilotSeat = true;
    Stick(0.5f, 0.0f, 0.0f);
    const float raw = -actions->FindAction("General/Pitch")->ReadValue<float>();
    using Mode = vyr::Game::ControlsMode;
    struct Case {
        Mode scheme;
        bool fullElevator, freeLook;
        bool regulated; ///< the pitch goes through the angle-of-attack regulator
    };
    const Case cases[] = {
        {Mode::Direct, false, false, true},     {Mode::Direct, true, false, false},
        {Mode::MouseStick, false, false, true}, {Mode::MouseStick, true, false, false},
        {Mode::MouseStick, true, true, true},
    };
    for (const Case& k : cases) {
        vyr::Game::controls = k.scheme;
        vyr::Game::fullElevator = k.fullElevator;
        Game::cameraFreeLook = k.freeLook;
        ASSERT_EQ(vyr::Game::Controls(), k.scheme);
        PlayerFlightControls::PlayerFixed(*a);
        EXPECT_EQ(a->controlTarget.x != raw, k.regulated)
            << int(k.scheme) << " full " << k.fullElevator << " free look " << k.freeLook;
    }
}

TEST_F(PlayerFixture, InTheTrackingSchemeTheWingsAreLevelledOnlyWhenTheViewDoesNotRollWithTheAircraft)
{
    VyrAircraft* a = Bare();
    a->pidRoll.pidValues = {1.0f, 0.0f, 0.0f};
    vyr::Game::controls = vyr::Game::ControlsMode::Tracking;
    vyr::Game::playerInPilotSeat = true;
    vyr::Game::cameraDirectionMode = 3;
    PlayerFlightControls::BindActions(*actions);
    Stick(0.0f, 0.0f, 0.0f);
    const engine::Quaternion leftBank = engine::Euler(0.0f, 0.0f, 30.0f);
    Game::cameraDirection = leftBank * engine::kForward; // straight along the nose
    for (bool dynamic : {true, false}) {
        Game::cameraDynamic = dynamic;
        Place(*a, {0.0f, 2000.0f, 0.0f}, 100.0f, leftBank);
        PlayerFlightControls::PlayerFixed(*a);
        EXPECT_NEAR(a->controlTarget.z, dynamic ? 0.0f : 30.0f / 180.0f, 1e-4f) << "dynamic " << dynamic;
    }
}

TEST_F(PlayerFixture, WithNothingBoundThePlayersControlsAreNeutral)
{
    VyrAircraft* a = Fighter({0.0f, 2000.0f, 0.0f});
    ASSERT_NE(a, nullptr);
    vyr::Game::fullElevator = true; // no pitch regulator between the stick and the command
    Stick(1.0f, 1.0f, 1.0f);
    PlayerFlightControls::PlayerFixed(*a);
    EXPECT_EQ(a->controlTarget, engine::kZero);
    a->brake = 1.0f;
    a->boost = true;
    PlayerFlightControls::PlayerUpdate(*a);
    EXPECT_EQ(a->brake, 0.0f);
    EXPECT_FALSE(a->boost);

    PlayerFlightControls::BindActions(*actions);
    PlayerFlightControls::UnbindActions();
    PlayerFlightControls::PlayerFixed(*a);
    EXPECT_EQ(a->controlTarget, engine::kZero);
}

TEST_F(PlayerFixture, BrakeAndBoostFollowTheirActionsEachFrame)
{
    VyrAircraft* a = Fighter({0.0f, 2000.0f, 0.0f});
    ASSERT_NE(a, nullptr);
    PlayerFlightControls::BindActions(*actions);
    input.Virtual().Write(Control("<Keyboard>/leftShift"), 1.0f);
    input.Virtual().Write(Control("<Keyboard>/m"), 1.0f);
    input.Update();
    PlayerFlightControls::PlayerUpdate(*a);
    EXPECT_EQ(a->brake, 1.0f);
    EXPECT_TRUE(a->boost);
    input.Virtual().Write(Control("<Keyboard>/leftShift"), 0.0f);
    input.Virtual().Write(Control("<Keyboard>/m"), 0.0f);
    input.Update();
    PlayerFlightControls::PlayerUpdate(*a);
    EXPECT_EQ(a->brake, 0.0f);
    EXPECT_FALSE(a->boost);
}

TEST_F(PlayerFixture, TheTrackingSchemeSteersWhereTheCameraLooksUntilTheStickIsMoved)
{
    VyrAircraft* a = Fighter({0.0f, 2000.0f, 0.0f});
    ASSERT_NE(a, nullptr);
    vyr::Game::controls = vyr::Game::ControlsMode::Tracking;
    vyr::Game::playerInPilotSeat = true;
    vyr::Game::cameraDirectionMode = 3;
    ASSERT_EQ(vyr::Game::Controls(), vyr::Game::ControlsMode::Tracking);
    PlayerFlightControls::BindActions(*actions);
    Game::cameraDirection = engine::Normalized(Vector3(1.0f, 0.0f, 1.0f)); // 45° right
    Stick(0.0f, 0.0f, 0.0f);

    PlayerFlightControls::PlayerFixed(*a);
    EXPECT_GT(a->controlTarget.z, 0.05f) << "the director rolls right, towards the camera's direction";

    Stick(0.0f, -0.3f, 0.0f);
    PlayerFlightControls::PlayerFixed(*a);
    const float roll = actions->FindAction("General/Roll")->ReadValue<float>();
    ASSERT_LT(roll, -0.1f);
    EXPECT_FLOAT_EQ(a->controlTarget.z, roll) << "the roll stick overrides the director";

    // Pitch moved: the stick takes both pitch and roll, even a roll stick at rest.
    Stick(0.6f, 0.0f, 0.0f);
    PlayerFlightControls::PlayerFixed(*a);
    EXPECT_FLOAT_EQ(a->controlTarget.z, 0.0f);
    const float pitch = actions->FindAction("General/Pitch")->ReadValue<float>();
    ASSERT_GT(pitch, 0.3f);
    EXPECT_LT(a->controlTarget.x, 0.0f) << "stick forward: the regulated pitch command is nose down";

    // Flown for a while, the nose comes round to where the camera looks.
    Stick(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < int(TurnTime(*a, 45.0f, 4.0f) * 60.0f); ++i) {
        PlayerFlightControls::PlayerFixed(*a);
        scene.Frame(1.0f / 60.0f);
    }
    EXPECT_LT(engine::Angle(a->GetTransform().Forward(), Game::cameraDirection), 8.0f);
}

} // namespace
