// The shipped types: each template loads cleanly, weighs what the type weighed
// loaded, and flies straight and level-ish at its cruise speed under power for
// ten seconds without diverging.

#include "AirframeFixture.h"

#include "aircraft/AircraftCard.h"
#include "aircraft/VyrAircraft.h"
#include "audio/AudioComponents.h"
#include "core/VyrDebris.h"
#include "crew/CrewComponents.h"
#include "weapons/WeaponsComponents.h"
#include "flight/Aero.h"
#include "flight/EngineLibrary.h"
#include "flight/ComplexAero.h"
#include "flight/ControlSurface.h"
#include "weapons/WeaponsLibrary.h"
#include "flight/FuelTank.h"
#include "flight/Slat.h"
#include "flight/Wing.h"

#include "engine/math/Vector.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <string>

namespace {

using vyr::VyrAircraft;

struct AircraftCase {
    const char* id;
    float loadedMass; ///< the type's loaded weight. unit: kg
    size_t engines = 1;
};

// Loaded weights with full internal fuel, as the templates' sources give them.
// The bombers weigh what they weigh without bombs (their load-outs add those).
constexpr AircraftCase kAircraft[] = {{"p51d", 4581.0f},   {"spitfire1", 2744.0f},     {"bf109e4", 2510.0f},
                                      {"ju87b2", 3800.0f}, {"he111h3", 9900.0f, 2}, {"defiant1", 3773.0f}};

class AircraftContent : public vyrtest::AirframeFixture, public ::testing::WithParamInterface<AircraftCase> {
protected:
    AircraftContent()
    {
        vyr::EngineLibrary::SetContentRoot(VYR_CONTENT_DIR);
        vyr::WeaponsLibrary::SetContentRoot(VYR_CONTENT_DIR);
        vyr::RegisterCrewComponents();    // the templates carry their pilot
        vyr::RegisterWeaponsComponents(); // and their crash effect
        vyr::RegisterAudioComponents();   // and the Ju 87 its siren
    }

    static nlohmann::json ReadContent(const std::string& id)
    {
        std::ifstream in(std::string(VYR_CONTENT_DIR) + "/" + id + ".json");
        EXPECT_TRUE(in.good()) << id;
        return nlohmann::json::parse(in);
    }

    VyrAircraft* Spawn(const std::string& id, float altitude)
    {
        engine::ErrorReport report;
        const engine::Template t = engine::Template::Load(ReadContent("aircraft/" + id), id + ".json", report);
        vyr::AircraftCard card = vyr::AircraftCard::FromJson(ReadContent("aircraft/cards/" + id), id, report);
        EXPECT_TRUE(report.Empty()) << report.ToString();
        engine::SceneObject* o = t.Instantiate(scene, {0.0f, altitude, 0.0f}, engine::kIdentityRotation);
        auto* a = o ? o->GetComponent<VyrAircraft>() : nullptr;
        if (!a) return nullptr;
        a->card = card;
        a->Initialize();
        return a;
    }

    void Fly(float seconds)
    {
        for (int i = 0; i < int(seconds * 60.0f); ++i) scene.Frame(1.0f / 60.0f);
    }
};

TEST_P(AircraftContent, TemplateAndCardLoadWithoutErrorsAndTheCardNamesTheTemplate)
{
    const AircraftCase k = GetParam();
    engine::ErrorReport report;
    const vyr::AircraftCard card = vyr::AircraftCard::FromJson(ReadContent("aircraft/cards/" + std::string(k.id)), k.id, report);
    engine::Template::Load(ReadContent("aircraft/" + std::string(k.id)), k.id, report);
    EXPECT_TRUE(report.Empty()) << report.ToString();
    EXPECT_EQ(card.fileName, k.id);
    EXPECT_EQ(card.aircraft, "aircraft/" + std::string(k.id));
    EXPECT_GT(card.startingSpeed, 300.0f);
}

TEST_P(AircraftContent, WeighsItsLoadedWeightAndFliesTenSecondsAtCruiseUnderPower)
{
    const AircraftCase k = GetParam();
    constexpr float kStartAltitude = 2000.0f;
    VyrAircraft* a = Spawn(k.id, kStartAltitude);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->rb, nullptr);
    EXPECT_EQ(a->engines.size(), k.engines);
    EXPECT_FALSE(a->fuelTanks.empty());
    // Every part that carries mass counts (gear, crew, fuel): the total is the type's
    // loaded weight, which its flight-test figures depend on.
    EXPECT_NEAR(a->rb->Mass(), k.loadedMass, 0.01f * k.loadedMass) << "total mass after initialization";
    const engine::Vector3 inertia = a->rb->InertiaTensor();
    EXPECT_TRUE(inertia.x > 0.0f && inertia.y > 0.0f && inertia.z > 0.0f);

    Fly(0.0f);
    const float startSpeed = engine::Magnitude(a->rb->Velocity());
    EXPECT_NEAR(startSpeed, a->card.StartingSpeed(), 1.0f);
    Fly(10.0f);

    const engine::Vector3 p = a->rb->GetTransform().Position();
    const engine::Vector3 v = a->rb->Velocity();
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_FALSE(a->destroyed);
    EXPECT_EQ(a->enginesState, VyrAircraft::EnginesState::On);
    EXPECT_NEAR(p.y, kStartAltitude, 400.0f) << "altitude after 10 s hands off";
    EXPECT_GT(a->rb->GetTransform().Up().y, 0.8f) << "still upright";
    const float speed = engine::Magnitude(v);
    EXPECT_GT(speed, 0.6f * startSpeed) << "still flying";
    EXPECT_LT(speed, 1.4f * startSpeed);
    EXPECT_GT(engine::Dot(a->rb->GetTransform().Forward(), v / speed), 0.8f) << "flying nose first";
}

/// The component of class T on the aircraft's node called `name`, or null.
template <typename T>
T* Named(VyrAircraft& a, const std::string& name)
{
    for (T* t : a.Object().GetComponentsInChildren<T>())
        if (t->Object().Name() == name) return t;
    return nullptr;
}

/// The wing element that reads the surface, or null.
const vyr::Aero* WingReading(VyrAircraft& a, const vyr::VyrAirframe* surface)
{
    for (vyr::Wing* w : a.Object().GetComponentsInChildren<vyr::Wing>()) {
        const vyr::Aero* halves[] = {w->aero.get(), w->splitAero.get()};
        for (const vyr::Aero* e : halves)
            if (e && (e->control.Get() == surface || e->slat.Get() == surface)) return e;
    }
    return nullptr;
}

// A wing reads its aileron and slat every step; both are parts of their own. Torn off,
// they fly on as debris that is freed some seconds later, while the wing flies on: it
// must see them gone, never read them (the sanitizer build catches a read of freed memory).
TEST_F(AircraftContent, AWingFliesOnAfterItsTornOffAileronAndSlatAreRemoved)
{
    VyrAircraft* a = Spawn("bf109e4", 2000.0f);
    ASSERT_NE(a, nullptr);
    Fly(0.0f);
    auto* aileron = Named<vyr::ControlSurface>(*a, "Aileron R");
    auto* slat = Named<vyr::Slat>(*a, "Slat R");
    ASSERT_TRUE(aileron && slat);
    const vyr::Aero* readsAileron = WingReading(*a, aileron);
    const vyr::Aero* readsSlat = WingReading(*a, slat);
    ASSERT_TRUE(readsAileron && readsSlat) << "the right wing reads both";
    const engine::Ref<vyr::ControlSurface> aileronAlive(aileron);
    const engine::Ref<vyr::Slat> slatAlive(slat);

    aileron->Detach();
    slat->Detach();
    Fly(vyr::VyrDebris::lifeTime + 1.0f);
    ASSERT_FALSE(aileronAlive) << "the aileron's debris is removed";
    ASSERT_FALSE(slatAlive) << "the slat's debris is removed";
    EXPECT_EQ(readsAileron->control.Get(), nullptr);
    EXPECT_EQ(readsSlat->slat.Get(), nullptr);

    Fly(5.0f);
    const engine::Vector3 v = a->rb->Velocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

TEST_P(AircraftContent, EveryLiftingPartFliesOnAnAirfoilAttachedOrTornOff)
{
    VyrAircraft* a = Spawn(GetParam().id, 2000.0f);
    ASSERT_NE(a, nullptr);
    engine::DebugCapture log;
    // A slat is a piece of its wing's leading edge: it takes the wing's section, also
    // once torn off, when it flies as debris on its own force element.
    for (vyr::Slat* slat : a->Object().GetComponentsInChildren<vyr::Slat>()) {
        ASSERT_TRUE(slat->aero) << slat->Name();
        EXPECT_TRUE(slat->aero->airfoil) << slat->Name();
        slat->Rip();
    }
    Fly(1.0f);
    EXPECT_EQ(log.Count("No Airfoil Profile Assigned"), 0);
}

INSTANTIATE_TEST_SUITE_P(ShippedTypes, AircraftContent, ::testing::ValuesIn(kAircraft),
                         [](const ::testing::TestParamInfo<AircraftCase>& info) { return std::string(info.param.id); });

} // namespace
