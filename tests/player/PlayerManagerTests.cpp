#include "PlayerFixture.h"
#include "game/Game.h"

#include "core/VyrDebris.h"
#include "crew/ParachuteLibrary.h"

#include "engine/assets/ContentFolder.h"
#include "engine/scene/Debug.h"

namespace vyrtest {
namespace {

using vyr::CrewMember;
using vyr::PlayerManager;
using vyr::SeatInterface;
using vyr::SeatPath;
using vyr::VyrAircraft;

class PlayerManagerTest : public PlayerFixture {
protected:
    static VyrAircraft* Flown() { return PlayerManager::player.aircraft; }
};

TEST_F(PlayerManagerTest, FirstFrameTakesTheLeaderOfTheStoredSquadronAndMirrorsTheSeat)
{
    store->SetInt("PlayerSquadron", 1);
    const auto sq = Squadrons({2, 3});
    Frame();
    ASSERT_EQ(Flown(), sq[1][0]);
    EXPECT_EQ(PlayerManager::squad, 1);
    EXPECT_EQ(PlayerManager::wing, 0);
    EXPECT_EQ(PlayerManager::seatInterface, SeatInterface::Pilot);
    EXPECT_TRUE(vyr::Game::playerInPilotSeat);
    EXPECT_EQ(VyrAircraft::player.Get(), sq[1][0]);
    EXPECT_EQ(CrewMember::player.Get(), sq[1][0]->crew.front());
    EXPECT_TRUE(sq[1][0]->crew.front()->IsPlayer());
}

// A mission edited to fewer squadrons, or a squadron whose aircraft could not spawn,
// must not leave the player nowhere, nor repeat its warning every frame.
TEST_F(PlayerManagerTest, BadPlayerSquadronFallsBackToTheFirstMannedAircraftWithOneWarning)
{
    struct Case {
        int stored;
        std::vector<int> sizes;
    };
    for (const Case& c : {Case{5, {2, 2}}, Case{-3, {2, 1}}, Case{1, {2, 0, 1}}}) {
        SCOPED_TRACE(c.stored);
        PlayerManager::Reset();
        store->SetInt("PlayerSquadron", c.stored);
        engine::DebugCapture log;
        auto sq = Squadrons(c.sizes);
        PilotJumped(*sq[0][0]); // the first manned aircraft is then the second of squadron 0
        List(sq);
        for (int i = 0; i < 5; ++i) Frame();
        ASSERT_EQ(Flown(), sq[0][1]);
        EXPECT_EQ(log.Count("\"PlayerSquadron\""), 1);
        // The player leaves (his aircraft is destroyed): a new pick, still no new warning.
        scene->DestroyImmediate(&sq[0][1]->Object());
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_NE(Flown(), nullptr);
        EXPECT_EQ(log.Count("\"PlayerSquadron\""), 1);
        for (auto& s : sq)
            for (VyrAircraft* a : s)
                if (a != sq[0][1]) scene->DestroyImmediate(&a->Object());
        Frame();
    }
}

TEST_F(PlayerManagerTest, NoSquadronsAtAllLeavesThePlayerEmptyWithoutFaults)
{
    engine::DebugCapture log;
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(PlayerManager::Crew(), nullptr);
    EXPECT_EQ(PlayerManager::seatInterface, SeatInterface::Empty);
    EXPECT_EQ(PlayerManager::OffsetSquadron(1, 0), nullptr);
    EXPECT_EQ(PlayerManager::OffsetWing(1, 0, 0), nullptr);
    PlayerManager::NextSquadron(1);
    PlayerManager::NextWing(-1);
    PlayerManager::SetSeat(0);
    PlayerManager::SetSeat(SeatPath{0, 0});
    EXPECT_EQ(PlayerManager::Crew(), nullptr);
}

TEST_F(PlayerManagerTest, NextSquadronTriesEverySquadronOnceInItsDirectionSkippingThoseWithoutPilots)
{
    struct Case {
        int offset;
        std::vector<int> jumped; ///< squadrons whose pilots all jumped
        int expected;            ///< the squadron the player ends in
    };
    const Case cases[] = {
        {1, {}, 1}, {-1, {}, 2}, {1, {1}, 2}, {-1, {2}, 1}, {1, {1, 2}, 0}, {-1, {1, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.offset << ", jumped " << c.jumped.size());
        PlayerManager::Reset();
        auto sq = Squadrons({2, 2, 2});
        for (int s : c.jumped)
            for (VyrAircraft* a : sq[size_t(s)]) PilotJumped(*a);
        PlayerManager::SetPlayer(sq[0][0]->crew.front());
        PlayerManager::NextSquadron(c.offset);
        EXPECT_EQ(PlayerManager::squad, c.expected);
        // The first manned aircraft of the squadron: its leader, all being manned.
        EXPECT_EQ(Flown(), sq[size_t(c.expected)][0]);
        for (auto& s : sq)
            for (VyrAircraft* a : s) scene->DestroyImmediate(&a->Object());
        Frame();
    }
}

TEST_F(PlayerManagerTest, NextWingWrapsWithinTheSquadronAndSkipsAircraftWithoutPilots)
{
    auto sq = Squadrons({4});
    PlayerManager::SetPlayer(sq[0][0]->crew.front());
    PlayerManager::NextWing(1);
    EXPECT_EQ(PlayerManager::wing, 1);
    PilotJumped(*sq[0][2]);
    PlayerManager::NextWing(1);
    EXPECT_EQ(PlayerManager::wing, 3) << "place 2 has no pilot";
    PlayerManager::NextWing(1);
    EXPECT_EQ(PlayerManager::wing, 0) << "wrapped";
    PlayerManager::NextWing(-1);
    EXPECT_EQ(PlayerManager::wing, 3) << "wrapped backwards";
    EXPECT_EQ(PlayerManager::OffsetWing(1, 0, 7), nullptr) << "no such squadron";
    EXPECT_EQ(PlayerManager::OffsetWing(-9, 0, 0), sq[0][3]) << "a large offset still wraps";
}

TEST_F(PlayerManagerTest, NextSquadronLeavesACustomCameraForTheExternalView)
{
    auto sq = Squadrons({1, 1});
    int view = -3;
    vyr::CameraCommands::viewMode = [&] { return view; };
    vyr::CameraCommands::setView = [&](int v) { view = v; };
    PlayerManager::SetPlayer(sq[0][0]->crew.front());
    PlayerManager::NextSquadron(1);
    EXPECT_EQ(view, 0);
    view = 1;
    PlayerManager::NextSquadron(1);
    EXPECT_EQ(view, 1) << "a built-in view stays";
}

TEST_F(PlayerManagerTest, SameCrewMemberKeepsItsSeatAnotherLandsInSeatZero)
{
    VyrAircraft* a = Plane({{"PilotSeat"}, {"TestGunnerSeat", "TestBombardierSeat", "TestGunnerSeat"}});
    Frame();
    List({{a}});
    int changes = 0;
    PlayerManager::OnSeatChangeEvent.Subscribe([&] { ++changes; });
    CrewMember* pilot = a->crew[0];
    CrewMember* gunner = a->crew[1];

    PlayerManager::SetPlayer(gunner);
    EXPECT_EQ(gunner->currentSeat, 0);
    PlayerManager::SetSeat(1);
    EXPECT_EQ(PlayerManager::seatInterface, SeatInterface::Bombardier);
    EXPECT_FALSE(vyr::Game::playerInPilotSeat);
    const int before = changes;
    PlayerManager::SetPlayer(gunner);
    EXPECT_EQ(gunner->currentSeat, 1) << "choosing the occupied crew member changes nothing";
    EXPECT_EQ(changes, before) << "and raises nothing";

    PlayerManager::SetPlayer(pilot);
    EXPECT_EQ(PlayerManager::Crew(), pilot);
    EXPECT_EQ(PlayerManager::seatInterface, SeatInterface::Pilot);
    PlayerManager::SetPlayer(gunner);
    EXPECT_EQ(gunner->currentSeat, 0) << "another crew member always lands in seat 0";
    EXPECT_EQ(PlayerManager::seatInterface, SeatInterface::Gunner);
}

TEST_F(PlayerManagerTest, SeatPathMovesCrewAndSeatAndRefusesWhatTheAircraftDoesNotHave)
{
    VyrAircraft* a = Plane({{"PilotSeat"}, {"TestGunnerSeat", "TestBombardierSeat"}});
    Frame();
    List({{a}});
    PlayerManager::SetPlayer(a);
    int changes = 0;
    PlayerManager::OnSeatChangeEvent.Subscribe([&] { ++changes; });
    PlayerManager::SetSeat(SeatPath{1, 1});
    EXPECT_EQ(PlayerManager::Crew(), a->crew[1]);
    EXPECT_EQ(PlayerManager::seatInterface, SeatInterface::Bombardier);
    EXPECT_EQ(changes, 2) << "once for seat 0 of the new crew member, once for the seat";

    for (const SeatPath bad : {SeatPath{5, 0}, SeatPath{1, 7}, SeatPath{-1, -1}, SeatPath{0, -2}}) {
        PlayerManager::SetSeat(bad);
        EXPECT_EQ(PlayerManager::Crew(), a->crew[1]);
        EXPECT_EQ(a->crew[1]->currentSeat, 1);
    }
    PlayerManager::SetSeat(9);
    PlayerManager::SetSeat(-1);
    EXPECT_EQ(a->crew[1]->currentSeat, 1);
    EXPECT_EQ(changes, 2);
}

TEST_F(PlayerManagerTest, DestroyedPlayerLeavesNoDanglingReferences)
{
    auto sq = Squadrons({2});
    Frame();
    ASSERT_EQ(Flown(), sq[0][0]);
    scene->DestroyImmediate(&sq[0][0]->Object());
    EXPECT_EQ(PlayerManager::Crew(), nullptr) << "the reference knows its crew member died";
    EXPECT_FALSE(vyr::PlayerActions::PlayerAvailable());
    vyr::PlayerActions::Action("LandingGear"); // must not touch the dead aircraft
    Frame();
    EXPECT_EQ(Flown(), sq[0][1]) << "the next frame picks the first manned aircraft";
}

// A cockpit torn off with the player in it: before the piece is removed the player
// moves to another manned aircraft, so no reference outlives it.
TEST_F(PlayerManagerTest, PlayerInATornOffPieceMovesOutBeforeItIsRemoved)
{
    auto sq = Squadrons({2, 1});
    PlayerManager::SetPlayer(sq[0][0]->crew.front());
    CrewMember* pilot = sq[0][0]->crew.front();
    pilot->Detach();
    Frame();
    auto* debris = dynamic_cast<vyr::VyrDebris*>(pilot->complex);
    ASSERT_NE(debris, nullptr) << "the crew member now belongs to the piece";
    EXPECT_EQ(PlayerManager::player.vyrObj, static_cast<vyr::VyrObject*>(debris)) << "and so does the player";
    EXPECT_EQ(PlayerManager::Aircraft(), nullptr);
    EXPECT_FALSE(vyr::PlayerActions::PlayerAvailable());
    // The piece is freed at its removal: watched through a reference, never read after it.
    const engine::Ref<vyr::VyrDebris> watched(debris);
    for (int i = 0; i < int(vyr::VyrDebris::lifeTime * 60.0f) + 30 && watched; ++i) Frame();
    EXPECT_FALSE(watched) << "the piece is removed";
    EXPECT_EQ(Flown(), sq[0][1]) << "the next manned aircraft of the squadron";

    // With no other manned aircraft anywhere, the player is cleared instead.
    PlayerManager::SetPlayer(sq[1][0]->crew.front());
    PilotJumped(*sq[0][1]);
    CrewMember* last = sq[1][0]->crew.front();
    last->Detach();
    Frame();
    auto* piece = dynamic_cast<vyr::VyrDebris*>(last->complex);
    ASSERT_NE(piece, nullptr);
    vyr::VyrDebris::beforeRemoval.Invoke(piece);
    EXPECT_EQ(PlayerManager::Crew(), nullptr);
    EXPECT_EQ(PlayerManager::seatInterface, SeatInterface::Empty);
    EXPECT_EQ(VyrAircraft::player.Get(), nullptr);
}

TEST_F(PlayerManagerTest, AfterTheJumpThePlayerRidesTheParachuteAndKeepsSquadronAndPlace)
{
    vyr::ParachuteLibrary::SetContentRoot(engine::ContentFolder());
    auto sq = Squadrons({1, 3});
    PlayerManager::SetPlayer(sq[1][2]->crew.front());
    CrewMember* pilot = PlayerManager::Crew();
    pilot->Bailout();
    Frame();
    EXPECT_EQ(PlayerManager::Crew(), pilot);
    EXPECT_EQ(PlayerManager::player.aircraft, nullptr);
    ASSERT_NE(PlayerManager::player.vyrObj, nullptr);
    EXPECT_NE(PlayerManager::player.vyrObj, static_cast<vyr::VyrObject*>(sq[1][2]));
    EXPECT_EQ(PlayerManager::squad, 1);
    EXPECT_EQ(PlayerManager::wing, 2);
    EXPECT_FALSE(vyr::PlayerActions::PlayerAvailable());
    EXPECT_EQ(VyrAircraft::player.Get(), nullptr);
    // The wing search starts from the place he left.
    PlayerManager::NextWing(1);
    EXPECT_EQ(Flown(), sq[1][0]);
}

} // namespace
} // namespace vyrtest
