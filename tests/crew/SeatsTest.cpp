// Seats: which seat an artificial crew member takes, the handlers each side runs,
// the cockpit sound share, eye points and the pilot seat's read-outs.

#include "CrewFixture.h"
#include "game/Game.h"

#include "crew/SeatPath.h"
#include "flight/HydraulicSystem.h"

#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

#include <vector>

namespace {

using namespace vyrtest;
using vyr::CrewMember;

class Seats : public CrewFixture {
protected:
    /// A complex with one crew member owning a TestSeat per priority (plus a null slot).
    CrewMember* CrewWithSeats(const std::vector<int>& priorities, int currentSeat = 0)
    {
        nlohmann::json t = {{"name", "Cart"}, {"components", {{{"type", "VyrAircraft"}}}}};
        nlohmann::json member = {{"name", "Crew"}, {"children", nlohmann::json::array()}};
        nlohmann::json seats = nlohmann::json::array();
        for (size_t i = 0; i < priorities.size(); ++i) {
            const std::string name = "Seat " + std::to_string(i);
            member["children"].push_back({{"name", name}, {"components", {{{"type", "TestSeat"}, {"priority", priorities[i]}}}}});
            seats.push_back("Crew/" + name);
            if (i == 0) seats.push_back(nullptr); // an empty slot, dropped at set-up
        }
        member["components"] = {{{"type", "CrewMember"}, {"material", {{"hp", 15}}}, {"seats", seats}, {"currentSeat", currentSeat}}};
        t["children"] = nlohmann::json::array({member}); // not {member}: clang reads that as the member itself
        auto* a = Build(t, {0, 500, 0})->GetComponent<vyr::VyrAircraft>();
        a->Initialize();
        a->rb->SetUseGravity(false);
        return a->crew.front();
    }

    static TestSeat* Seat(CrewMember& c, size_t i) { return static_cast<TestSeat*>(c.seats[i]); }
};

TEST_F(Seats, TheArtificialOccupantTakesTheHighestPriorityLowestIndexOnTies)
{
    struct Case {
        std::vector<int> priorities;
        int start;
        int expected;
    };
    const std::vector<Case> cases = {
        {{0, 3, 3, 1}, 0, 1}, // tie between 1 and 2: the lower index
        {{1, 1}, 1, 0},       // a tie with the seat in use: still the lowest index
        {{0}, 0, 0},
        {{-2, -1, -5}, 0, 1}, // only strictly higher values replace
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.priorities));
        CrewMember* crew = CrewWithSeats(c.priorities, c.start);
        ASSERT_EQ(crew->seats.size(), c.priorities.size()) << "the empty slot is dropped";
        Run(kStep);
        EXPECT_EQ(crew->currentSeat, c.expected);
        for (size_t i = 0; i < crew->seats.size(); ++i) {
            EXPECT_EQ(Seat(*crew, i)->aiUpdates, int(i) == c.expected ? 1 : 0);
            EXPECT_EQ(Seat(*crew, i)->resets, 0) << "the artificial choice resets nothing";
            EXPECT_EQ(Seat(*crew, i)->playerUpdates + Seat(*crew, i)->playerSteps, 0);
        }
    }
}

TEST_F(Seats, ThePlayersCrewMemberRunsThePlayerHandlersOfTheSeatItChose)
{
    CrewMember* crew = CrewWithSeats({0, 5, 1});
    CrewMember::player = crew;
    crew->SwitchSeat(2);
    EXPECT_EQ(Seat(*crew, 0)->resets, 1);
    EXPECT_EQ(Seat(*crew, 2)->resets, 1);
    crew->SwitchSeat(7); // not one of its seats
    crew->SwitchSeat(-1);
    EXPECT_EQ(crew->currentSeat, 2);

    Run(1.0f);
    EXPECT_EQ(crew->currentSeat, 2) << "the player's seat is not replaced by priority";
    EXPECT_EQ(Seat(*crew, 2)->playerUpdates, 60);
    EXPECT_EQ(Seat(*crew, 2)->playerSteps, 60);
    EXPECT_EQ(Seat(*crew, 1)->aiUpdates + Seat(*crew, 1)->aiSteps, 0);

    // Paused: no seat logic and no physiology.
    scene.GetTime().timeScale = 0.0f;
    crew->humanBody.stamina = 5.0f;
    Run(0.5f);
    scene.GetTime().timeScale = 1.0f;
    EXPECT_EQ(Seat(*crew, 2)->playerUpdates, 60);
    EXPECT_FLOAT_EQ(crew->humanBody.stamina, 5.0f);

    // Unconscious: the body still runs, the seat does not.
    crew->humanBody.stamina = 0.0f;
    crew->humanBody.buffer = vyr::HumanBody::bufferMax;
    crew->humanBody.gloc = true;
    Run(1.0f);
    EXPECT_EQ(Seat(*crew, 2)->playerUpdates, 60);
    EXPECT_GT(crew->humanBody.stamina, 0.0f);

    // In VR the cockpit takes over the player's seat.
    crew->humanBody = vyr::HumanBody(crew);
    vyr::Game::device = vyr::Game::Device::VR;
    Run(0.5f);
    EXPECT_EQ(Seat(*crew, 2)->playerUpdates, 60);
}

TEST_F(Seats, CockpitSoundShareFollowsTheCanopy)
{
    vyr::VyrAircraft* a = SpawnMini({0, 500, 0});
    auto* seat = static_cast<vyr::CrewSeat*>(Crew(*a, 0)->Seat());
    vyr::HydraulicSystem* canopy = seat->canopy;
    ASSERT_NE(canopy, nullptr);
    struct Case {
        float state;
        bool disabled;
        float expected;
    };
    const std::vector<Case> cases = {
        {0.0f, false, 0.9f},                              // closed
        {1.0f, false, 0.3f},                              // open
        {0.5f, false, 0.3f + 0.6f * 0.03125f},            // SmoothStart(0.5, 5) = 1/32
        {0.0f, true, 0.3f},                               // a disabled canopy counts as open
    };
    for (const Case& c : cases) {
        canopy->state = c.state;
        canopy->disabled = c.disabled;
        EXPECT_NEAR(seat->CockpitAudio(), c.expected, 1e-5f) << "state " << c.state;
    }
    canopy->disabled = false;
    canopy->SetInstant(0.0f);

    // The player's crew member copies its seat's share each frame.
    CrewMember::player = Crew(*a, 0);
    Run(kStep);
    EXPECT_NEAR(Crew(*a, 0)->audioCockpitRatio, 0.9f, 1e-5f);
    EXPECT_FLOAT_EQ(Crew(*a, 1)->audioCockpitRatio, 1.0f) << "only the player's";
    EXPECT_FLOAT_EQ(static_cast<vyr::CrewSeat*>(Crew(*a, 1)->Seat())->CockpitAudio(), 0.3f) << "no canopy";
}

TEST_F(Seats, EyePointsZoomAndFallBackWhenTheCockpitIsGone)
{
    vyr::VyrAircraft* a = SpawnMini({0, 500, 0});
    CrewMember* pilot = Crew(*a, 0);
    auto* seat = dynamic_cast<vyr::PilotSeat*>(pilot->Seat());
    ASSERT_NE(seat, nullptr);
    const engine::Vector3 base = a->GetTransform().Position();
    const engine::Vector3 eyes = base + engine::Vector3(0, 0.75f, 0.1f);
    const engine::Vector3 sight = base + engine::Vector3(0, 0.7f, 0.3f);

    EXPECT_NEAR(engine::Distance(pilot->EyesPosition(), base + engine::Vector3(0, 0.75f, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(engine::Distance(seat->HeadPosition(true), eyes), 0.0f, 1e-4f) << "not zoomed";

    // Zoomed: the sight's eye point when looking along the nose, the normal one from 45° off.
    vyr::BasicSeat::cameraView.zoomed = true;
    struct Case {
        float yaw;
        engine::Vector3 expected;
    };
    for (const Case& c : {Case{0.0f, sight}, Case{22.5f, (eyes + sight) * 0.5f}, Case{45.0f, eyes}, Case{90.0f, eyes}}) {
        vyr::BasicSeat::cameraView.forward = engine::Euler(0.0f, c.yaw, 0.0f) * engine::kForward;
        EXPECT_NEAR(engine::Distance(seat->HeadPosition(true), c.expected), 0.0f, 1e-3f) << "yaw " << c.yaw;
    }
    EXPECT_NEAR(engine::Distance(seat->HeadPosition(false), eyes), 0.0f, 1e-4f) << "artificial pilots never zoom";

    // The eye point torn off with its part: 0.75 m above the seat instead.
    engine::SceneObject* debris = scene.CreateObject("Cockpit Ripped Off");
    seat->defaultPOV->GetTransform().SetParent(&debris->GetTransform(), true);
    vyr::BasicSeat::cameraView = {};
    EXPECT_NEAR(engine::Distance(seat->HeadPosition(false), base + engine::Vector3(0, 1.45f, 0)), 0.0f, 1e-4f);
    scene.DestroyImmediate(debris);
    EXPECT_NEAR(engine::Distance(seat->HeadPosition(false), base + engine::Vector3(0, 1.45f, 0)), 0.0f, 1e-4f)
        << "and once it is destroyed";
}

TEST_F(Seats, PilotSeatReadOuts)
{
    vyr::VyrAircraft* a = SpawnMini({0, 500, 0});
    CrewMember* pilot = Crew(*a, 0);
    auto* seat = dynamic_cast<vyr::PilotSeat*>(pilot->Seat());
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(pilot->Interface(), vyr::SeatInterface::Pilot);
    EXPECT_EQ(seat->Priority(), 3);
    EXPECT_EQ(Crew(*a, 1)->Interface(), vyr::SeatInterface::Empty);
    EXPECT_EQ(Crew(*a, 1)->Action(), "Inactive");

    a->convergeance = 300.0f;
    Run(kStep);
    EXPECT_NEAR(engine::Distance(seat->CrosshairDirection(), engine::Vector3(0, 0, 300)), 0.0f, 1e-3f);
    EXPECT_NEAR(engine::Distance(static_cast<vyr::CrewSeat*>(Crew(*a, 1)->Seat())->CrosshairDirection(),
                                 engine::Vector3(0, 0, 500)),
                0.0f, 1e-3f);

    seat->state = "Offensive";
    EXPECT_EQ(pilot->Action(), "Default Offensive");
    a->card.bomber = true;
    EXPECT_EQ(pilot->Action(), "Formation Flight");
}

TEST_F(Seats, SeatPathsNameOnlyWhatTheObjectHas)
{
    vyr::VyrAircraft* a = SpawnMini({0, 500, 0});
    struct Case {
        vyr::SeatPath path;
        bool found;
    };
    for (const Case& c : {Case{{0, 0}, true}, Case{{1, 0}, true}, Case{{1, 1}, false}, Case{{2, 0}, false},
                          Case{{-1, 0}, false}, Case{{0, -1}, false}}) {
        SCOPED_TRACE(::testing::Message() << c.path.crew << "/" << c.path.seat);
        EXPECT_EQ(c.path.Seat(*a) != nullptr, c.found);
        if (c.found) {
            EXPECT_EQ(c.path.Seat(*a), c.path.Crew(*a)->seats[size_t(c.path.seat)]);
        }
    }
}

} // namespace
