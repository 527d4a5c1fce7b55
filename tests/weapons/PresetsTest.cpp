// Gun and ammunition presets: the shipped ones load cleanly with the figures the
// aircraft depend on; broken ones name the file and field and keep sound values.

#include "weapons/AmmunitionPreset.h"
#include "weapons/GunPreset.h"
#include "weapons/WeaponsLibrary.h"

#include "engine/assets/ErrorReport.h"
#include "engine/assets/JsonReader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

TEST(WeaponPresets, TheShippedGunsLoadWithTheirAmmunition)
{
    vyr::WeaponsLibrary::SetContentRoot(VYR_CONTENT_DIR);
    struct Case {
        const char* id;
        float rate, caliber;
        bool openBolt;
        size_t roundTypes;
    } cases[] = {{"guns/an_m2", 800, 12.7f, false, 4},
                 {"guns/browning_303_mk2", 1150, 7.7f, true, 4},
                 {"guns/mg17", 1150, 7.92f, false, 3},
                 {"guns/mg_ff_m", 530, 20.0f, true, 3}};
    for (const Case& c : cases) {
        engine::ErrorReport report;
        const auto gun = vyr::WeaponsLibrary::GetGun(c.id, report);
        ASSERT_TRUE(gun) << report.ToString();
        EXPECT_TRUE(report.Empty()) << report.ToString();
        EXPECT_FLOAT_EQ(gun->fireRate, c.rate) << c.id;
        EXPECT_EQ(gun->openBolt, c.openBolt) << c.id;
        EXPECT_FLOAT_EQ(gun->ammunition->caliber, c.caliber) << c.id;
        EXPECT_EQ(gun->ammunition->bullets.size(), c.roundTypes) << c.id;
        for (const vyr::ProjectileProperties& p : gun->ammunition->bullets) {
            EXPECT_FLOAT_EQ(p.diameter, c.caliber) << p.name;
            EXPECT_GT(p.basePenetration, 0.0f) << p.name;
        }
        EXPECT_NE(gun->source.find("Williams"), std::string::npos) << "names its source";
    }
}

struct Loaded {
    vyr::AmmunitionPreset preset;
    std::string errors;
};
Loaded LoadAmmunition(const char* text)
{
    engine::ErrorReport report;
    const nlohmann::json j = nlohmann::json::parse(text);
    Loaded l{vyr::AmmunitionPreset::Load(engine::JsonReader(j, "bad.json", report)), report.ToString()};
    return l;
}

TEST(WeaponPresets, ABrokenBeltOrRoundIsReportedAndTheGunCanStillFeed)
{
    struct Case {
        const char* what;
        const char* json;
        const char* field;
        std::vector<int> belt;
    } cases[] = {
        {"empty belt", R"({ "bullets": [ { "mass": 0.01 }, { "mass": 0.012 } ], "defaultBelt": [] })", "/defaultBelt",
         {0, 1}},
        {"belt entry past the rounds", R"({ "bullets": [ { "mass": 0.01 } ], "defaultBelt": [0, 3, -1, 0] })",
         "/defaultBelt", {0, 0}},
        {"no round types", R"({ "bullets": [] })", "/bullets", {0, 1, 2}},
        {"a massless round", R"({ "bullets": [ { "mass": 0 } ] })", "/bullets/0/mass", {0}},
        {"a velocity at 500 m above the muzzle's", R"({ "bullets": [ { "baseVelocity": 700, "velocityAt500": 900 } ] })",
         "/bullets/0/velocityAt500", {0}},
        {"a misspelt field", R"({ "calibre": 12.7 })", "/calibre", {0, 1, 2}},
    };
    for (const Case& c : cases) {
        const Loaded l = LoadAmmunition(c.json);
        EXPECT_NE(l.errors.find("bad.json"), std::string::npos) << c.what << ": " << l.errors;
        EXPECT_NE(l.errors.find(c.field), std::string::npos) << c.what << ": " << l.errors;
        EXPECT_EQ(l.preset.defaultBelt, c.belt) << c.what;
        EXPECT_FALSE(l.preset.bullets.empty()) << c.what;
        for (int pos = -3; pos < 10; ++pos) EXPECT_NO_FATAL_FAILURE(l.preset.BulletAt(pos));
        for (const vyr::ProjectileProperties& p : l.preset.bullets) EXPECT_GT(p.mass, 0.0f) << c.what;
    }
}

TEST(WeaponPresets, AGunWhoseAmmunitionCannotBeLoadedSaysSoAndFiresPlainRounds)
{
    vyr::WeaponsLibrary::SetContentRoot(VYR_CONTENT_DIR);
    engine::ErrorReport report;
    const nlohmann::json j = nlohmann::json::parse(R"({ "ammunition": "ammunition/none", "fireRate": -5 })");
    const vyr::GunPreset g =
        vyr::GunPreset::Load(engine::JsonReader(j, "gun.json", report), vyr::WeaponsLibrary::AmmunitionResolver());
    const std::string errors = report.ToString();
    EXPECT_NE(errors.find("gun.json"), std::string::npos) << errors;
    EXPECT_NE(errors.find("/ammunition"), std::string::npos) << errors;
    EXPECT_NE(errors.find("/fireRate"), std::string::npos) << errors;
    ASSERT_TRUE(g.ammunition);
    EXPECT_EQ(g.ammunition->bullets.size(), 3u);
    EXPECT_FLOAT_EQ(g.fireRate, 600.0f);
}

TEST(WeaponPresets, RoundMassesFollowTheCartridge)
{
    vyr::AmmunitionPreset a; // 7.62 × 51 by the estimate
    EXPECT_NEAR(a.FullMass(), 0.0237f, 1e-4f);
    EXPECT_NEAR(a.FullMass() * 500.0f, 11.85f, 0.05f);
    a.cartridgeMass = 25.3f;
    EXPECT_FLOAT_EQ(a.FullMass(), 0.0253f);
    // Recoil is a momentum: the bullet and its gases, never the energy-like 2 m v².
    a.mass = 11.3f;
    a.propellantMass = 2.4f;
    a.defaultMuzzleVel = 744.0f;
    EXPECT_NEAR(a.RecoilImpulse(), (0.0113f + 0.0036f) * 744.0f, 1e-3f);
}

} // namespace
