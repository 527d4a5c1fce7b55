#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

namespace {

enum class Mode { Off, On, Auto };

struct Part : engine::Component {
    float emptyMass = 10.0f;
    int count = 1;
    bool vital = false;
    std::string material = "steel";
    engine::Vector3 offset{0.0f};
    Mode mode = Mode::Off;
    std::vector<float> steps;
    engine::SceneObject* intact = nullptr;
    bool awokeWithFields = false;

    static void DeclareFields(engine::FieldList& f)
    {
        f.Add("emptyMass", &Part::emptyMass);
        f.Add("count", &Part::count);
        f.Add("vital", &Part::vital);
        f.Add("material", &Part::material);
        f.Add("offset", &Part::offset);
        f.Add("mode", &Part::mode);
        f.Add("steps", &Part::steps);
        f.Add("intact", &Part::intact);
    }
    void Awake() override { awokeWithFields = emptyMass != 10.0f; }
};

struct Wing : Part {
    float area = 1.0f;
    Part* sibling = nullptr;
    static void DeclareFields(engine::FieldList& f)
    {
        Part::DeclareFields(f);
        f.Add("area", &Wing::area);
        f.Add("sibling", &Wing::sibling);
    }
};

struct Registered {
    Registered()
    {
        engine::ComponentRegistry::Instance().Register<Part>("TestPart");
        engine::ComponentRegistry::Instance().Register<Wing>("TestWing");
    }
};
const Registered registered;

const char* kGlider = R"({
  "name": "Glider", "layer": 9, "tag": "Ally",
  "components": [ { "type": "TestPart", "emptyMass": 250.5, "count": 3, "vital": true,
                    "material": "spruce", "offset": [1, 2, 3], "mode": 2, "steps": [0.5, 1.5],
                    "intact": "Body/Intact" } ],
  "children": [
    { "name": "Body", "position": [0, 0, -2], "rotation": [0, 90, 0],
      "children": [ { "name": "Intact", "active": false } ] },
    { "name": "Left Wing", "position": [-3, 0, 0], "scale": [-1, 1, 1],
      "components": [ { "type": "TestWing", "area": 7.25, "sibling": "", "enabled": false } ] }
  ]
})";

TEST(Template, InstantiatesTheTreeWithFieldsSetBeforeAwake)
{
    engine::ErrorReport report;
    auto t = engine::Template::Load(nlohmann::json::parse(kGlider), "glider.json", report);
    ASSERT_TRUE(report.Empty()) << report.ToString();

    engine::Scene scene;
    auto* root = t.Instantiate(scene, {100, 1000, 0}, engine::Quaternion(1, 0, 0, 0));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Layer(), 9);
    EXPECT_EQ(root->Tag(), "Ally");
    EXPECT_FLOAT_EQ(root->GetTransform().Position().y, 1000.0f);

    auto* part = root->GetComponent<Part>();
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->awokeWithFields);
    EXPECT_FLOAT_EQ(part->emptyMass, 250.5f);
    EXPECT_EQ(part->count, 3);
    EXPECT_TRUE(part->vital);
    EXPECT_EQ(part->material, "spruce");
    EXPECT_EQ(part->offset, engine::Vector3(1, 2, 3));
    EXPECT_EQ(part->mode, Mode::Auto);
    EXPECT_EQ(part->steps, (std::vector<float>{0.5f, 1.5f}));
    ASSERT_NE(part->intact, nullptr);
    EXPECT_EQ(part->intact->Name(), "Intact");
    EXPECT_FALSE(part->intact->ActiveSelf());

    auto* wingObj = root->GetTransform().Find("Left Wing");
    ASSERT_NE(wingObj, nullptr);
    auto* wing = wingObj->Object().GetComponent<Wing>();
    ASSERT_NE(wing, nullptr);
    EXPECT_FALSE(wing->Enabled());
    EXPECT_EQ(wing->sibling, part); // "" is the template's root
    // A mirrored wing: points on its right go to the left.
    EXPECT_FLOAT_EQ(wingObj->TransformPoint({1, 0, 0}).x, 100.0f - 3.0f - 1.0f);
}

TEST(Template, RoundTripsThroughSerialize)
{
    engine::ErrorReport report;
    auto t = engine::Template::Load(nlohmann::json::parse(kGlider), "glider.json", report);
    engine::Scene scene;
    auto* root = t.Instantiate(scene, {0, 0, 0}, engine::Quaternion(1, 0, 0, 0));
    const nlohmann::json once = engine::Template::Serialize(*root);

    engine::ErrorReport again;
    auto t2 = engine::Template::Load(once, "serialized.json", again);
    ASSERT_TRUE(again.Empty()) << again.ToString();
    auto* root2 = t2.Instantiate(scene, {0, 0, 0}, engine::Quaternion(1, 0, 0, 0));
    EXPECT_EQ(engine::Template::Serialize(*root2), once);
    EXPECT_EQ(root2->GetComponent<Part>()->intact->Name(), "Intact");
}

TEST(Template, ReportsEachProblemWithFileAndPathAndLoadsTheRest)
{
    const char* broken = R"({
      "name": "Broken", "colour": "red", "layer": 40, "notes": "documentation, skipped", "source": "a drawing",
      "components": [
        { "type": "NoSuchThing", "x": 1 },
        { "type": "TestPart", "emptyMass": "heavy", "count": 2.5, "offset": [1, 2], "bogus": 0,
          "steps": [1, "two"], "material": "oak" },
        { "emptyMass": 3 }
      ],
      "children": [ 7, { "name": "Ok", "position": "here", "sources": { "position": "a drawing" } } ]
    })";
    engine::ErrorReport report;
    auto t = engine::Template::Load(nlohmann::json::parse(broken), "broken.json", report);
    const std::vector<std::string> expected = {
        "broken.json:/layer:",
        "broken.json:/colour: unknown field",
        "broken.json:/components/0/type: unknown component type \"NoSuchThing\"",
        "broken.json:/components/1/emptyMass: expected a number",
        "broken.json:/components/1/count: expected an integer",
        "broken.json:/components/1/offset: expected an array of 3 numbers",
        "broken.json:/components/1/bogus: unknown field of TestPart",
        "broken.json:/components/1/steps: element 1: expected a number",
        "broken.json:/components/2/type: missing component type",
        "broken.json:/children/0: expected an object",
        "broken.json:/children/1/position:",
    };
    for (const auto& e : expected) EXPECT_TRUE(report.Contains(e)) << "missing: " << e << "\n" << report.ToString();
    EXPECT_EQ(report.Count(), expected.size()) << report.ToString();

    engine::Scene scene;
    auto* root = t.Instantiate(scene, {0, 0, 0}, engine::Quaternion(1, 0, 0, 0));
    auto* part = root->GetComponent<Part>();
    ASSERT_NE(part, nullptr);
    EXPECT_FLOAT_EQ(part->emptyMass, 10.0f); // default kept
    EXPECT_EQ(part->material, "oak");        // good fields still load
    EXPECT_EQ(root->Layer(), 0);
    EXPECT_NE(root->GetTransform().Find("Ok"), nullptr);
}

TEST(Template, ABrokenReferenceIsReportedAtInstantiation)
{
    engine::ErrorReport report;
    auto t = engine::Template::Load(nlohmann::json::parse(R"({"components":[{"type":"TestPart","intact":"Nowhere"}]})"),
                                    "ref.json", report);
    ASSERT_TRUE(report.Empty());
    engine::DebugCapture capture;
    engine::Scene scene;
    auto* root = t.Instantiate(scene, {0, 0, 0}, engine::Quaternion(1, 0, 0, 0));
    EXPECT_EQ(root->GetComponent<Part>()->intact, nullptr);
    EXPECT_TRUE(capture.Contains("ref.json:/components/0/intact: no object at path \"Nowhere\""));
}

TEST(Template, NonObjectIsRefused)
{
    engine::ErrorReport report;
    auto t = engine::Template::Load(nlohmann::json::parse("[1,2]"), "list.json", report);
    EXPECT_TRUE(t.Empty());
    EXPECT_TRUE(report.Contains("list.json: a template must be an object"));
    engine::Scene scene;
    EXPECT_EQ(t.Instantiate(scene, {0, 0, 0}, engine::Quaternion(1, 0, 0, 0)), nullptr);
}

// Loading, building and writing a template recurse once per level: a file nested
// thousands deep must be cut at the bound with an error, not run out of stack.
TEST(Template, ObjectsNestedPastTheBoundAreReportedAndLeftOut)
{
    constexpr int kLevels = 12000;
    std::string text;
    for (int i = 0; i < kLevels; ++i) text += R"({"name": "n", "children": [)";
    text += "{}";
    for (int i = 0; i < kLevels; ++i) text += "]}";
    engine::ErrorReport report;
    const auto t = engine::Template::Load(nlohmann::json::parse(text), "deep.json", report);
    ASSERT_EQ(report.Count(), 1u) << report.ToString();
    const engine::ContentError& e = report.Errors()[0];
    EXPECT_EQ(e.file, "deep.json");
    EXPECT_TRUE(e.message.find("nested more than 64 levels") != std::string::npos) << e.message;

    engine::Scene scene;
    const engine::SceneObject* o = t.Instantiate(scene, {0, 0, 0}, engine::Quaternion(1, 0, 0, 0));
    int depth = 0;
    for (const engine::Transform* n = &o->GetTransform(); !n->Children().empty(); n = n->Children().front()) ++depth;
    EXPECT_EQ(depth, engine::Template::kMaxDepth);
    EXPECT_NO_FATAL_FAILURE(engine::Template::Serialize(*o));

    // Exactly at the bound is no error.
    std::string atBound;
    for (int i = 0; i < engine::Template::kMaxDepth; ++i) atBound += R"({"children": [)";
    atBound += "{}";
    for (int i = 0; i < engine::Template::kMaxDepth; ++i) atBound += "]}";
    engine::ErrorReport none;
    engine::Template::Load(nlohmann::json::parse(atBound), "bound.json", none);
    EXPECT_TRUE(none.Empty()) << none.ToString();
}

} // namespace
