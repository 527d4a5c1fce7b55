// Debug drawing: nothing kept while off, a fixed step's items kept until the next
// fixed step and a frame's until the next frame, capacity and label length bounded.

#include "engine/scene/DebugDraw.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::DebugDraw;
using engine::Vector3;
using engine::Vector4;

/// Adds one line per fixed step and one label per frame.
class Drawer : public engine::Component {
public:
    void FixedUpdate() override
    {
        DebugDraw& draw = DebugDraw::Shared();
        if (draw.On()) draw.AddLine(Vector3(0.0f), Vector3(float(++steps)), Vector4(1.0f));
    }
    void Update() override
    {
        DebugDraw& draw = DebugDraw::Shared();
        if (draw.On()) draw.AddLabel(Vector3(0.0f), "frame");
    }
    int steps = 0;
};

struct DebugDrawFixture : ::testing::Test {
    ~DebugDrawFixture() override { DebugDraw::Shared().SetOn(false); }
    static size_t Lines() { return DebugDraw::Shared().Lines(0).size() + DebugDraw::Shared().Lines(1).size(); }
    static size_t Labels() { return DebugDraw::Shared().Labels(0).size() + DebugDraw::Shared().Labels(1).size(); }
    engine::Scene scene;
};

TEST_F(DebugDrawFixture, WhileOffNothingIsKept)
{
    DebugDraw& draw = DebugDraw::Shared();
    ASSERT_FALSE(draw.On()) << "off by default";
    draw.AddLine(Vector3(0.0f), Vector3(1.0f), Vector4(1.0f));
    draw.AddPoint(Vector3(0.0f), Vector4(1.0f));
    draw.AddLabel(Vector3(0.0f), "x");
    EXPECT_EQ(Lines(), 0u);
    EXPECT_TRUE(draw.Points(0).empty() && draw.Points(1).empty());
    EXPECT_EQ(Labels(), 0u);
}

TEST_F(DebugDrawFixture, AStepsItemsLastUntilTheNextStepAndAFramesUntilTheNextFrame)
{
    auto* drawer = scene.CreateObject("D")->AddComponent<Drawer>();
    DebugDraw::Shared().SetOn(true);
    // Two fixed steps in one frame: only the last one's line is shown.
    scene.Frame(2.0f / 60.0f);
    ASSERT_EQ(drawer->steps, 2);
    ASSERT_EQ(Lines(), 1u);
    EXPECT_EQ(DebugDraw::Shared().Lines(0)[0].to, Vector3(2.0f));
    EXPECT_EQ(Labels(), 1u);
    // A frame too short for a step keeps the last step's line and draws its own label.
    scene.Frame(0.2f / 60.0f);
    EXPECT_EQ(drawer->steps, 2);
    EXPECT_EQ(Lines(), 1u);
    EXPECT_EQ(Labels(), 1u);
    // Off: everything goes.
    DebugDraw::Shared().SetOn(false);
    EXPECT_EQ(Lines(), 0u);
    EXPECT_EQ(Labels(), 0u);
}

TEST_F(DebugDrawFixture, PastItsCapacityItemsAreDroppedAndLabelsAreCut)
{
    DebugDraw& draw = DebugDraw::Shared();
    draw.SetOn(true);
    const uint64_t dropped = draw.Dropped();
    for (size_t i = 0; i < DebugDraw::kMaxLines + 3; ++i) draw.AddLine(Vector3(0.0f), Vector3(1.0f), Vector4(1.0f));
    EXPECT_EQ(Lines(), DebugDraw::kMaxLines);
    EXPECT_EQ(draw.Dropped() - dropped, 3u);

    draw.AddLabel(Vector3(0.0f), std::string(200, 'a'));
    ASSERT_EQ(Labels(), 1u);
    EXPECT_EQ(std::string(draw.Labels(1)[0].text), std::string(DebugDraw::Label::kLength, 'a'));
}

} // namespace
