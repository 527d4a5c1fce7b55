// Nothing allocates in the airframe's physics step once an aircraft flies: forces,
// coefficients, control surfaces, slats, stress and floating. Counted through the
// program's allocation counter.

#include "flight/AirframeFixture.h"

#include "flight/VyrAirframe.h"
#include "support/AllocationCounter.h"



namespace vyrtest {
namespace {

class AeroAllocation : public AirframeFixture {};

TEST_F(AeroAllocation, AFlyingAirframeAllocatesNothingPerStep)
{
    // The glider with a slat on each tip, manoeuvring low over the sea and straining.
    nlohmann::json json = GliderJson();
    for (int side : {0, 1}) {
        nlohmann::json& tip = json["children"][side]["children"][1];
        const std::string name = side == 0 ? "Slat R" : "Slat L";
        const float x = side == 0 ? 1.74574f : -1.74574f;
        tip["children"].push_back(Part(name, "Slat", {x, 0.12207f, 0.35f}, {3.5f, 1.0f, 0.15f}));
    }
    TestAircraft* g = Spawn(json, {0.0f, 6.0f, 0.0f}, 70.0f);
    // Just over the roots' limit: their stress builds (from −1, for seconds) without breaking them.
    g->measureG = false;
    g->gForce = 1.05f * g->maxG;
    g->controlInput = {0.2f, 0.3f, -0.4f};
    Seconds(1.0f); // warm-up: first reads, caches, Bullet's buffers

    const engine::test::AllocationCounter allocations;
    for (int i = 0; i < 120; ++i) {
        g->controlInput = {0.2f * float(i % 5), -0.3f, 0.4f};
        Steps(1);
    }
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_GT(Find<vyr::VyrAirframe>("Wing R")->stress, -1.0f);
    EXPECT_FALSE(g->destroyed);
}

} // namespace
} // namespace vyrtest
