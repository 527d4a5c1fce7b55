#pragma once
// A scene for object-model tests: the core components registered, the game's
// static state fresh, a fixed seed, and templates built from JSON text.

#include "core/CoreComponents.h"
#include "core/GameState.h"
#include "engine/assets/ErrorReport.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace vyrtest {

class CoreFixture : public ::testing::Test {
protected:
    CoreFixture()
    {
        vyr::RegisterCoreComponents();
        vyr::GameState::Reset();
        engine::Random::Shared().Seed(7);
    }
    ~CoreFixture() override { vyr::GameState::Reset(); }

    /// Instantiates a template written as JSON; fails the test on any load error.
    engine::SceneObject* Build(const std::string& json, const engine::Vector3& position = {0, 0, 0})
    {
        engine::ErrorReport report;
        const engine::Template t = engine::Template::Load(nlohmann::json::parse(json), "test.json", report);
        if (allowLoadErrors)
            loadErrors.Append(report);
        else
            EXPECT_TRUE(report.Empty()) << report.ToString();
        return t.Instantiate(scene, position, engine::kIdentityRotation);
    }

    /// One frame: pending Starts (initialization) run.
    void Step() { scene.Frame(1.0f / 60.0f); }

    engine::Scene scene;
    /// Set to collect Build's load errors in loadErrors instead of failing on them.
    bool allowLoadErrors = false;
    engine::ErrorReport loadErrors;
};

} // namespace vyrtest
