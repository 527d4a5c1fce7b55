// The crew of a shipped He 111 in the game's scene, a fighter crossing 300 m behind:
// the gunners' hands stay on their guns' grips as the artificial gunners swing them,
// their heads turned towards the fighter; every station's body sits in reach of its
// grips and pedals.

#include "CrewBodyFixture.h"
#include "crew/ai/BattleFixture.h"

#include "aircraft/AircraftShape.h"
#include "aircraft/GunnerSeat.h"
#include "weapons/AmmoContainer.h"
#include "weapons/Gun.h"
#include "weapons/Turret.h"

#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::HumanBone;
using engine::Vector3;

/// Whether `p` (aircraft root frame) lies at least `margin` inside one of the shape's
/// lofts: the fuselage or a lofted body (glazed nose, gondola, hood …), mirrored ones too.
bool InsideHull(const vyr::AircraftShape& shape, Vector3 p, float margin)
{
    auto inLoft = [&](const std::vector<vyr::AircraftShape::Section>& st, float x) {
        for (size_t i = 0; i + 1 < st.size(); ++i) {
            const auto &a = st[i], &b = st[i + 1];
            if (p.z > std::max(a.z, b.z) || p.z < std::min(a.z, b.z) || a.z == b.z) continue;
            const float t = (p.z - a.z) / (b.z - a.z);
            auto mix = [t](float u, float v) { return u + (v - u) * t; };
            const float top = mix(a.top, b.top), bottom = mix(a.bottom, b.bottom);
            const float hw = 0.5f * mix(a.width, b.width) - margin, hh = 0.5f * (top - bottom) - margin;
            if (hw <= 0.0f || hh <= 0.0f) return false;
            const float n = std::max(mix(a.squareness, b.squareness), 1.0f);
            const float dx = std::fabs(x - mix(a.x, b.x)) / hw, dy = std::fabs(p.y - 0.5f * (top + bottom)) / hh;
            return std::pow(dx, n) + std::pow(dy, n) <= 1.0f;
        }
        return false;
    };
    if (inLoft(shape.fuselage, p.x)) return true;
    for (const auto& body : shape.bodies)
        if (body.kind == vyr::AircraftShape::Body::Kind::Loft &&
            (inLoft(body.sections, p.x) || (!body.mirror.empty() && inLoft(body.sections, -p.x))))
            return true;
    return false;
}

class He111Crew : public vyrtest::BattleFixture {
protected:
    /// The body of `crew`: the game's (the test scene draws no aircraft, so it is made here).
    static vyr::CrewAnimator* BodyOf(vyr::CrewMember& crew) { return vyrtest::BodyOf(crew).body; }
};

TEST_F(He111Crew, TheGunnersHandsStayOnTheirGunsAsTheyTrackACrossingFighter)
{
    AirSquadron(0, "aircraft/he111h3", vyr::Game::Team::Axis, 1, 1.0f, {0.0f, 3000.0f, 0.0f}, 0.0f);
    AirSquadron(1, "aircraft/spitfire1", vyr::Game::Team::Ally, 1, 0.5f, {-450.0f, 3050.0f, -300.0f}, -45.0f);
    Fly("");
    vyr::VyrAircraft* bomber = Aircraft(0, 0);
    vyr::VyrAircraft* fighter = Aircraft(1, 0);
    ASSERT_TRUE(bomber && fighter);
    fighter->hasPilot = false;
    fighter->rb->SetVelocity(Vector3(0.7071f, 0.0f, 0.7071f) * 125.0f);

    struct Watch {
        vyr::CrewMember* crew = nullptr;
        vyr::CrewAnimator* body = nullptr;
        float worstHand = 0.0f;       // m: the farthest a wrist was from its grip target
        float swept = 0.0f;           // degrees the gun turned
        float worstLook = 0.0f;       // degrees between the face and the fighter, about the body's up
        int lookFrames = 0;
        Vector3 lastAim{0.0f};
    };
    std::map<std::string, Watch> gunners;
    for (vyr::CrewMember* c : bomber->crew) {
        if (!c) continue;
        vyr::CrewAnimator* b = BodyOf(*c);
        ASSERT_NE(b, nullptr);
        if (c->Object().Name() != "Pilot" && c->Object().Name() != "Bombardier") gunners[c->Object().Name()] = {c, b};
    }
    Seconds(1.5f);
    for (int frame = 0; frame < 6 * 60; ++frame) {
        Step(1);
        for (auto& [name, w] : gunners) {
            auto* seat = dynamic_cast<vyr::GunnerSeat*>(w.crew->Seat());
            ASSERT_NE(seat, nullptr) << name;
            const vyr::Turret* t = seat->MannedTurret();
            ASSERT_NE(t, nullptr) << name;
            if (frame > 0) w.swept += engine::Angle(w.lastAim, t->FiringDirection());
            w.lastAim = t->FiringDirection();
            for (bool right : {true, false}) {
                const vyr::HandGrip* g = seat->CurrentGrip(right);
                ASSERT_NE(g, nullptr) << name;
                const Vector3 wrist = w.body->animator->Bone(right ? HumanBone::RightHand : HumanBone::LeftHand)->Position();
                const float d = engine::Distance(wrist, g->Target(right).position);
                w.worstHand = std::max(w.worstHand, d);
            }
            // The face against the fighter's bearing, in the plane of the body's shoulders.
            if (seat->target.Get() == fighter) {
                const engine::Transform& body = w.body->GetTransform();
                const Vector3 up = body.Up();
                auto flat = [&](const Vector3& v) { return engine::Normalized(v - up * engine::Dot(v, up)); };
                const Vector3 toFighter = flat(fighter->GetTransform().Position() - body.Position());
                if (engine::Angle(toFighter, flat(body.Forward())) < 70.0f) {
                    const Vector3 face = flat(w.body->animator->Bone(HumanBone::Head)->Forward());
                    w.worstLook = std::max(w.worstLook, engine::Angle(face, toFighter));
                    ++w.lookFrames;
                }
            }
        }
    }
    int tracking = 0;
    for (const auto& [name, w] : gunners) {
        SCOPED_TRACE(name);
        EXPECT_LT(w.worstHand, 0.01f) << "a wrist left its grip";
        if (w.swept > 20.0f && w.lookFrames > 30) {
            ++tracking;
            EXPECT_LT(w.worstLook, 10.0f) << "the head looks at the fighter (" << w.lookFrames << " frames)";
        }
    }
    EXPECT_GE(tracking, 1) << "a gunner swung his gun after the fighter";
}

// The shipped MG 15s are fed by hand from drums: the dorsal gunner changing an empty one
// takes it in his left hand (the drum's grip, reached within 1 cm on the gun) and puts
// his hand back on the gun when the change is done.
TEST_F(He111Crew, AGunnerChangingADrumHoldsItInHisLeftHand)
{
    AirSquadron(0, "aircraft/he111h3", vyr::Game::Team::Axis, 1, 0.5f, {0.0f, 3000.0f, 0.0f}, 0.0f);
    Fly("");
    vyr::VyrAircraft* bomber = Aircraft(0, 0);
    ASSERT_NE(bomber, nullptr);
    vyr::CrewMember* gunner = nullptr;
    for (vyr::CrewMember* c : bomber->crew)
        if (c && c->Object().Name() == "Dorsal Gunner") gunner = c;
    ASSERT_NE(gunner, nullptr);
    vyr::CrewAnimator* body = BodyOf(*gunner);
    ASSERT_NE(body, nullptr);
    Seconds(1.0f);
    auto* seat = dynamic_cast<vyr::GunnerSeat*>(gunner->Seat());
    ASSERT_TRUE(seat && seat->MannedTurret());
    vyr::Gun* gun = seat->MannedTurret()->WorkingGuns().front();
    ASSERT_NE(gun->magazine, nullptr);
    const engine::Ref<vyr::HandGrip> drum(gun->magazine->Object().GetComponent<vyr::HandGrip>());
    ASSERT_TRUE(drum) << "the drum on the gun has a grip";
    gun->magazine->ammo = 0;
    float nearest = 1e9f;
    bool held = false, busy = false;
    for (int i = 0; i < 8 * 60 && !(busy && !seat->handsBusy); ++i) {
        Step(1);
        busy |= seat->handsBusy;
        if (drum && seat->CurrentGrip(false) == drum.Get()) {
            held = true;
            nearest = std::min(nearest, engine::Distance(body->animator->Bone(HumanBone::LeftHand)->Position(), drum->Target(false).position));
        }
    }
    EXPECT_TRUE(busy) << "the gunner changed the drum";
    EXPECT_FALSE(seat->handsBusy);
    EXPECT_TRUE(held);
    EXPECT_LT(nearest, 0.01f);
    EXPECT_EQ(seat->CurrentGrip(false), seat->defaultLeftHand) << "back on the gun";
    EXPECT_GT(gun->magazine ? gun->magazine->ammo : 0, 0);
}

// Every station of every shipped type: settled in level flight, the body's wrists are
// on the seat's grips and its ankles on its foot rests (within 1 cm: the grips, pedals
// and seat points of the templates are within the body's reach), it stands up from its
// seat point towards its head, and its legs stay inside the skin (hips, knees, ankles
// and toes 4 cm inside the drawn fuselage or one of its lofted bodies): a station without
// foot rests of its own sends the feet to a seated man's, which hang out under a glazed
// nose or a gondola.
TEST_F(He111Crew, EveryShippedStationSeatsItsBodyWithinReachAndInsideTheAirframe)
{
    const char* types[] = {"aircraft/he111h3", "aircraft/ju87b2", "aircraft/defiant1",
                           "aircraft/spitfire1", "aircraft/bf109e4", "aircraft/p51d"};
    int id = 0;
    for (const char* t : types) {
        AirSquadron(id, t, vyr::Game::Team::Axis, 1, 0.5f, {float(id) * 400.0f, 3000.0f, 0.0f}, 0.0f);
        ++id;
    }
    Fly("");
    struct Station {
        std::string name;
        vyr::CrewMember* crew;
        int seat;
        vyr::CrewAnimator* body;
        vyr::VyrAircraft* aircraft;
    };
    std::vector<Station> stations;
    for (int s = 0; s < id; ++s) {
        vyr::VyrAircraft* a = Aircraft(s, 0);
        ASSERT_NE(a, nullptr) << types[s];
        for (vyr::CrewMember* c : a->crew)
            if (c)
                for (int i = 0; i < int(c->seats.size()); ++i)
                    stations.push_back({std::string(types[s]) + " " + c->Object().Name() + " seat " + std::to_string(i), c, i, BodyOf(*c), a});
    }
    ASSERT_GE(stations.size(), 12u);
    // Each seat in turn, as its crew member's current one, every gun aimed 10° above the
    // way its gunner faces.
    for (int seatIndex = 0; seatIndex < 3; ++seatIndex) {
        bool any = false;
        for (int f = 0; f < 90; ++f) {
            for (const Station& st : stations) {
                if (st.seat != seatIndex) continue;
                // The artificial crew choose their seat each frame: after the first seat
                // (theirs, as they play) they are held still so the one set stays.
                st.crew->SetEnabled(seatIndex == 0);
                st.crew->currentSeat = seatIndex;
                if (auto* g = dynamic_cast<vyr::GunnerSeat*>(st.crew->Seat()))
                    if (vyr::Turret* t = g->MannedTurret()) {
                        const engine::Transform& faces = g->SeatTransform();
                        t->SetDirectionAuto(engine::Normalized(faces.Forward() + faces.Up() * 0.18f));
                        t->Operate(false, false);
                    }
            }
            Step(1);
        }
        for (const Station& st : stations) {
            if (st.seat != seatIndex) continue;
            any = true;
            SCOPED_TRACE(st.name);
            const vyr::BasicSeat* seat = st.crew->Seat();
            ASSERT_NE(seat, nullptr);
            const engine::HumanoidAnimator& an = *st.body->animator;
            EXPECT_GT(engine::Dot(st.body->GetTransform().Up(), engine::Normalized(st.body->GetTransform().Position() - seat->SeatPosition())), 0.99f);
            EXPECT_NE(&seat->SeatTransform(), &seat->GetTransform()) << "the station names its seat point";
            for (bool right : {true, false}) {
                const vyr::HandGrip* g = seat->CurrentGrip(right);
                if (!g) continue; // the hand rests (a bomb sight names no grip)
                EXPECT_LT(engine::Distance(an.Bone(right ? HumanBone::RightHand : HumanBone::LeftHand)->Position(), g->Target(right).position), 0.01f)
                    << (right ? "right hand" : "left hand");
            }
            for (bool right : {true, false}) {
                const vyr::FootRest* rest = right ? seat->rightFootRest : seat->leftFootRest;
                if (!rest) continue;
                EXPECT_LT(engine::Distance(an.Bone(right ? HumanBone::RightFoot : HumanBone::LeftFoot)->Position(), rest->GetTransform().Position()), 0.01f)
                    << (right ? "right foot" : "left foot");
            }
            const vyr::AircraftShape* shape = st.aircraft->card.shapeData.get();
            ASSERT_TRUE(shape && shape->fuselage.size() >= 2) << "the type has a drawn fuselage";
            const engine::Transform& root = st.aircraft->GetTransform();
            for (bool right : {true, false}) {
                const engine::Transform& foot = *an.Bone(right ? HumanBone::RightFoot : HumanBone::LeftFoot);
                const std::pair<const char*, Vector3> points[] = {
                    {"hip", an.Bone(right ? HumanBone::RightUpperLeg : HumanBone::LeftUpperLeg)->Position()},
                    {"knee", an.Bone(right ? HumanBone::RightLowerLeg : HumanBone::LeftLowerLeg)->Position()},
                    {"ankle", foot.Position()},
                    {"toe", foot.Position() + foot.Forward() * 0.2f}};
                for (const auto& [what, p] : points) {
                    const Vector3 local = root.InverseTransformPoint(p);
                    EXPECT_TRUE(InsideHull(*shape, local, 0.04f))
                        << (right ? "right " : "left ") << what << " at " << local.x << ", " << local.y << ", " << local.z;
                }
            }
        }
        if (!any) break;
    }
}

} // namespace
