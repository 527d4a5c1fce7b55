#include "CoreFixture.h"

#include "core/AVM.h"
#include "core/ObjectBubble.h"
#include "core/ObjectData.h"
#include "core/ObjectLOD.h"
#include "core/VyrComplex.h"
#include "core/VyrDebris.h"
#include "core/VyrLayers.h"
#include "core/VyrModule.h"
#include "core/VyrSimple.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Debug.h"

#include <algorithm>

namespace {

using vyr::VyrComplex;
using vyr::VyrComponent;
using vyr::VyrObject;

std::vector<std::string> journal;

void Note(const engine::Component& c, const std::string& what) { journal.push_back(c.Name() + ":" + what); }

/// Stands in for the aircraft class: a complex that counts as an aircraft.
struct TestAircraft : VyrComplex {
    bool IsAircraft() const override { return true; }
};

/// Writes each set-up hook into the journal; Attach notes the list sizes it sees.
template <typename Base>
struct Recording : Base {
    int firstTimeCount = 0;
    int rearmCount = 0;
    void SetReferences(VyrObject* o) override
    {
        Note(*this, "SetReferences");
        Base::SetReferences(o);
    }
    void InitializeFirstTime(VyrObject* o) override
    {
        ++firstTimeCount;
        Note(*this, "InitializeFirstTime");
        Base::InitializeFirstTime(o);
    }
    void Rearm() override
    {
        ++rearmCount;
        Note(*this, "Rearm");
    }
    void AttachNewVyrObject(VyrObject* o) override
    {
        Base::AttachNewVyrObject(o);
        const VyrComplex* c = this->complex;
        Note(*this, "Attach parts=" + std::to_string(c ? c->parts.size() : 0) +
                        " modules=" + std::to_string(c ? c->modules.size() : 0));
    }
};
using RecordingPart = Recording<vyr::VyrPart>;
using RecordingModule = Recording<vyr::VyrModule>;

/// A module whose ripping tears it off, as a wing section's does.
struct DetachingModule : vyr::VyrModule {
    void Rip() override
    {
        VyrModule::Rip();
        Detach();
    }
};

class ObjectModel : public vyrtest::CoreFixture {
protected:
    ObjectModel()
    {
        auto& r = engine::ComponentRegistry::Instance();
        r.Register<TestAircraft>("TestAircraft");
        r.Register<RecordingPart>("RecordingPart");
        r.Register<RecordingModule>("RecordingModule");
        r.Register<DetachingModule>("DetachingModule");
        journal.clear();
    }

    /// A small aircraft: a part on the root, a wing module with an aileron module, a tail part.
    engine::SceneObject* BuildGlider(const std::string& rootType = "TestAircraft", const std::string& extra = "")
    {
        return Build(R"({ "name": "Glider",
          "components": [ { "type": ")" + rootType + R"(" }, { "type": "RecordingPart", "emptyMass": 50 })" + extra + R"( ],
          "children": [
            { "name": "Wing", "position": [3, 0, 0],
              "components": [ { "type": "RecordingModule", "emptyMass": 80, "material": { "hp": 40 } } ],
              "children": [ { "name": "Aileron",
                              "components": [ { "type": "RecordingModule", "material": { "hp": 10 } } ] } ] },
            { "name": "Tail", "components": [ { "type": "RecordingPart" } ] } ] })");
    }

    static std::vector<std::string> ChildNames(const engine::SceneObject& o)
    {
        std::vector<std::string> names;
        for (engine::Transform* c : o.GetTransform().Children()) names.push_back(c->Object().Name());
        return names;
    }

    template <typename T>
    static std::vector<std::string> Names(const std::vector<T*>& list)
    {
        std::vector<std::string> names;
        for (T* c : list) names.push_back(c ? c->Name() : "<none>");
        return names;
    }
};

TEST_F(ObjectModel, InitializesAComplexInTheOrderOfItsHierarchy)
{
    engine::SceneObject* glider = BuildGlider();
    EXPECT_TRUE(journal.empty()) << "nothing is set up before the first frame";
    Step();

    // All references first, then each component's one-time set-up and registration in
    // hierarchy order, so the lists grow as the walk goes.
    const std::vector<std::string> expected = {
        "Glider:SetReferences",
        "Wing:SetReferences",
        "Aileron:SetReferences",
        "Tail:SetReferences",
        "Glider:InitializeFirstTime",
        "Glider:Rearm",
        "Glider:Attach parts=1 modules=0",
        "Wing:InitializeFirstTime",
        "Wing:Rearm",
        "Wing:Attach parts=2 modules=1",
        "Aileron:InitializeFirstTime",
        "Aileron:Rearm",
        "Aileron:Attach parts=3 modules=2",
        "Tail:InitializeFirstTime",
        "Tail:Rearm",
        "Tail:Attach parts=4 modules=2",
    };
    EXPECT_EQ(journal, expected);

    auto* complex = glider->GetComponent<VyrComplex>();
    ASSERT_NE(complex, nullptr);
    EXPECT_TRUE(complex->Initialized());
    EXPECT_EQ(Names(complex->components),
              (std::vector<std::string>{"Glider", "Glider", "Wing", "Aileron", "Tail", "Object Bubble", "LOD Manager",
                                        "Audio Visual Manager"}));
    EXPECT_EQ(Names(complex->parts), (std::vector<std::string>{"Glider", "Wing", "Aileron", "Tail"}));
    EXPECT_EQ(Names(complex->modules), (std::vector<std::string>{"Wing", "Aileron"}));
    ASSERT_EQ(vyr::GameState::vyrObjects.size(), 1u);
    EXPECT_EQ(vyr::GameState::vyrObjects[0].Get(), complex);

    // Materials give the modules their hit points.
    EXPECT_FLOAT_EQ(complex->modules[0]->MaxHp(), 40.0f);
    EXPECT_FLOAT_EQ(complex->modules[1]->MaxHp(), 10.0f);
    EXPECT_FLOAT_EQ(complex->parts[1]->Mass(), 80.0f);
}

TEST_F(ObjectModel, CreatesTheMissingAuxiliaryComponentsAfterTheExistingOnes)
{
    engine::SceneObject* glider = BuildGlider();
    Step();
    auto* complex = glider->GetComponent<VyrComplex>();

    // On the root after the template's components; as children after the template's children.
    ASSERT_EQ(glider->Components().size(), 4u);
    EXPECT_NE(dynamic_cast<engine::Rigidbody*>(glider->Components()[2].get()), nullptr);
    EXPECT_EQ(dynamic_cast<vyr::ObjectData*>(glider->Components()[3].get()), complex->data);
    EXPECT_EQ(ChildNames(*glider),
              (std::vector<std::string>{"Wing", "Tail", "Object Bubble", "LOD Manager", "Audio Visual Manager"}));
    ASSERT_NE(complex->bubble, nullptr);
    ASSERT_NE(complex->lod, nullptr);
    ASSERT_NE(complex->avm, nullptr);
    EXPECT_EQ(complex->bubble->Name(), "Object Bubble");
    EXPECT_EQ(complex->lod->Name(), "LOD Manager");
    EXPECT_EQ(complex->avm->Name(), "Audio Visual Manager");

    // Every component shares the complex's references.
    for (VyrComponent* c : complex->components) {
        EXPECT_EQ(c->vyrObject, complex) << c->Name();
        EXPECT_EQ(c->complex, complex) << c->Name();
        EXPECT_EQ(c->rb, complex->rb) << c->Name();
        EXPECT_EQ(c->data, complex->data) << c->Name();
        EXPECT_EQ(c->avm, complex->avm) << c->Name();
    }

    // Layers: the complex and its components on "VyrComplex", the bubble on its own.
    EXPECT_EQ(glider->Layer(), vyr::VyrLayers::kVyrComplex);
    for (const char* path : {"Wing", "Wing/Aileron", "Tail", "LOD Manager", "Audio Visual Manager"})
        EXPECT_EQ(glider->GetTransform().Find(path)->Object().Layer(), vyr::VyrLayers::kVyrComplex) << path;
    EXPECT_EQ(complex->bubble->Object().Layer(), vyr::VyrLayers::kBubble);

    // The body the complex moves with.
    ASSERT_NE(complex->rb, nullptr);
    EXPECT_EQ(complex->rb, glider->GetComponent<engine::Rigidbody>());
    EXPECT_FLOAT_EQ(complex->rb->Drag(), 0.0f);
    EXPECT_FLOAT_EQ(complex->rb->AngularDrag(), 0.0f);
    EXPECT_FALSE(complex->rb->IsKinematic());
    EXPECT_EQ(complex->rb->GetCollisionDetection(), engine::CollisionDetection::Continuous);
    EXPECT_EQ(complex->rb->GetInterpolation(), engine::Interpolation::Extrapolate);
}

TEST_F(ObjectModel, AuxiliaryComponentsDependOnTheKindOfComplex)
{
    struct Case {
        const char* name;
        std::string rootType;
        std::string extra;
        bool bubble, lod;
    };
    const Case cases[] = {
        {"aircraft", "TestAircraft", "", true, true},
        {"aircraft with hit points", "TestAircraft", R"(, { "type": "VyrSimple" })", false, true},
        {"plain complex", "VyrComplex", "", false, false},
    };
    for (const Case& c : cases) {
        engine::SceneObject* o = BuildGlider(c.rootType, c.extra);
        Step();
        auto* complex = o->GetComponent<VyrComplex>();
        EXPECT_EQ(complex->bubble != nullptr, c.bubble) << c.name;
        EXPECT_EQ(complex->lod != nullptr, c.lod) << c.name;
        EXPECT_NE(complex->data, nullptr) << c.name;
        EXPECT_NE(complex->avm, nullptr) << c.name;
        EXPECT_EQ(complex->Bubble(), nullptr) << c.name << ": the trigger sphere comes with the bubble's own set-up";
    }
}

TEST_F(ObjectModel, OutsidePlayObjectsOnlyFindTheirReferences)
{
    vyr::GameState::isPlaying = false;
    engine::SceneObject* glider = BuildGlider();
    Step();
    auto* complex = glider->GetComponent<VyrComplex>();
    EXPECT_EQ(complex->rb, nullptr);
    EXPECT_EQ(glider->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(complex->data, nullptr);
    EXPECT_EQ(ChildNames(*glider), (std::vector<std::string>{"Wing", "Tail"}));
    EXPECT_EQ(Names(complex->parts), (std::vector<std::string>{"Glider", "Wing", "Aileron", "Tail"}));
}

TEST_F(ObjectModel, KeepsTheTemplatesOwnLevelOfDetailManager)
{
    engine::SceneObject* o = Build(R"({ "name": "Fighter", "components": [ { "type": "TestAircraft" } ],
        "children": [ { "name": "Body", "children": [ { "name": "Lods", "components": [ { "type": "ObjectLOD" } ] } ] } ] })");
    Step();
    auto* complex = o->GetComponent<VyrComplex>();
    ASSERT_NE(complex->lod, nullptr);
    EXPECT_EQ(complex->lod->Name(), "Lods");
    EXPECT_EQ(o->GetTransform().Find("LOD Manager"), nullptr);
}

TEST_F(ObjectModel, ReinitializingWithANewOwnerMovesTheComponentWithoutSettingItUpAgain)
{
    engine::SceneObject* glider = BuildGlider();
    Step();
    auto* aircraft = glider->GetComponent<VyrComplex>();
    auto* wing = dynamic_cast<RecordingModule*>(aircraft->modules[0]);
    auto* aileron = dynamic_cast<RecordingModule*>(aircraft->modules[1]);
    ASSERT_NE(wing, nullptr);
    ASSERT_NE(aileron, nullptr);

    VyrComplex* announced = nullptr;
    aircraft->onPartDetached.Subscribe([&](VyrComplex* d) { announced = d; });
    aircraft->rb->SetVelocity({0, -3, 120});
    wing->Detach();

    engine::SceneObject* piece = scene.Find("Wing Ripped Off");
    ASSERT_NE(piece, nullptr);
    auto* debris = piece->GetComponent<vyr::VyrDebris>();
    ASSERT_NE(debris, nullptr);
    EXPECT_EQ(announced, debris);
    EXPECT_EQ(wing->GetTransform().Parent(), &piece->GetTransform());
    EXPECT_FLOAT_EQ(piece->GetTransform().Position().x, 3.0f) << "the debris starts where the part was";

    // Set up once only; now registered with the debris and on its layer.
    for (RecordingModule* m : {wing, aileron}) {
        EXPECT_EQ(m->firstTimeCount, 1) << m->Name();
        EXPECT_EQ(m->rearmCount, 1) << m->Name();
        EXPECT_EQ(m->vyrObject, debris) << m->Name();
        EXPECT_EQ(m->complex, debris) << m->Name();
        EXPECT_EQ(m->rb, debris->rb) << m->Name();
        EXPECT_EQ(m->Object().Layer(), vyr::VyrLayers::kDebris) << m->Name();
    }
    ASSERT_NE(debris->rb, nullptr);
    EXPECT_NE(debris->rb, aircraft->rb);
    EXPECT_EQ(debris->rb->Velocity(), engine::Vector3(0, -3, 120)) << "the piece flies on at the aircraft's speed";
    EXPECT_EQ(Names(debris->modules), (std::vector<std::string>{"Wing", "Aileron"}));
    EXPECT_EQ(Names(debris->parts), (std::vector<std::string>{"Wing", "Aileron"}));

    // Gone from the aircraft's lists; the rest stays in order.
    EXPECT_EQ(Names(aircraft->parts), (std::vector<std::string>{"Glider", "Tail"}));
    EXPECT_TRUE(aircraft->modules.empty());
    EXPECT_EQ(std::count(aircraft->components.begin(), aircraft->components.end(), wing), 0);

    // The debris is an object of its own, with its own air data and sound manager.
    ASSERT_NE(debris->data, nullptr);
    EXPECT_NE(debris->data, aircraft->data);
    EXPECT_EQ(debris->bubble, nullptr);
    EXPECT_EQ(vyr::GameState::vyrObjects.size(), 2u);
}

TEST_F(ObjectModel, DetachingIsRefusedWhereItWouldTearTheComplexApart)
{
    engine::SceneObject* glider = BuildGlider();
    Step();
    auto* rootPart = glider->GetComponent<RecordingPart>();
    engine::DebugCapture capture;
    rootPart->Detach();
    EXPECT_TRUE(capture.Contains("cannot be detached"));
    EXPECT_EQ(glider->GetTransform().Parent(), nullptr);
    EXPECT_EQ(scene.Find("Glider Ripped Off"), nullptr);
}

TEST_F(ObjectModel, AnObjectUnderTheMapSharesTheMapsBodyAndKeepsItsSettings)
{
    engine::SceneObject* map = scene.CreateObject("Map");
    auto* mapRb = map->AddComponent<engine::Rigidbody>();
    mapRb->SetKinematic(true);
    mapRb->SetDrag(2.0f);
    mapRb->SetCollisionDetection(engine::CollisionDetection::Discrete);
    vyr::GameState::SetMap(&map->GetTransform(), mapRb);

    engine::SceneObject* hangar = scene.CreateObject("Hangar", &map->GetTransform());
    engine::SceneObject* shed = scene.CreateObject("Shed", &hangar->GetTransform());
    auto* complex = shed->AddComponent<VyrComplex>();
    Step();

    EXPECT_EQ(complex->rb, mapRb);
    EXPECT_EQ(shed->GetComponent<engine::Rigidbody>(), nullptr) << "no body of its own";
    EXPECT_TRUE(mapRb->IsKinematic());
    EXPECT_FLOAT_EQ(mapRb->Drag(), 2.0f);
    EXPECT_EQ(mapRb->GetCollisionDetection(), engine::CollisionDetection::Discrete);

    // Outside the map: a body of its own.
    auto* loose = scene.CreateObject("Crate")->AddComponent<VyrObject>();
    Step();
    ASSERT_NE(loose->rb, nullptr);
    EXPECT_NE(loose->rb, mapRb);
    EXPECT_EQ(loose->Object().Layer(), vyr::VyrLayers::kDefault);
}

TEST_F(ObjectModel, WarOnlyObjectsExistOnlyInWarMissions)
{
    struct Case {
        bool warOnly, war, exists;
    };
    for (const Case c : {Case{false, false, true}, Case{false, true, true}, Case{true, true, true},
                         Case{true, false, false}}) {
        vyr::GameState::Reset();
        vyr::GameState::war = c.war;
        engine::SceneObject* bunker = Build(std::string(R"({ "name": "Bunker", "components": [
            { "type": "VyrComplex", "warOnly": )") + (c.warOnly ? "true" : "false") + R"( },
            { "type": "RecordingPart" } ] })");
        const engine::Ref<engine::SceneObject> ref(bunker);
        journal.clear();
        Step();
        const std::string label = std::string("warOnly=") + (c.warOnly ? "1" : "0") + " war=" + (c.war ? "1" : "0");
        EXPECT_EQ(bool(ref), c.exists) << label;
        EXPECT_EQ(vyr::GameState::vyrObjects.size(), c.exists ? 1u : 0u) << label;
        // A removed object sets nothing up.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "Bunker:InitializeFirstTime"), c.exists ? 1 : 0)
            << label;
    }
}

TEST_F(ObjectModel, AComponentWithoutOwnerReportsAndStaysInert)
{
    auto* part = scene.CreateObject("Stray")->AddComponent<RecordingPart>();
    engine::DebugCapture capture;
    part->Initialize(nullptr);

    ASSERT_EQ(capture.Count("This Component has not Vyr Object"), 1);
    EXPECT_EQ(capture.Messages()[0].context, "Stray");
    EXPECT_FALSE(part->Initialized());
    EXPECT_EQ(part->rearmCount, 0);
    EXPECT_EQ(part->complex, nullptr);
    EXPECT_EQ(part->rb, nullptr);
}

TEST_F(ObjectModel, AModuleWithoutMaterialReportsAndTakesTheDefaultHitPoints)
{
    engine::DebugCapture capture;
    engine::SceneObject* o = Build(R"({ "name": "Cart", "components": [ { "type": "VyrComplex" } ],
        "children": [ { "name": "Axle", "components": [ { "type": "VyrModule" } ] } ] })");
    Step();
    auto* complex = o->GetComponent<VyrComplex>();
    ASSERT_EQ(complex->modules.size(), 1u);
    ASSERT_EQ(capture.Count("Axle Has no material attached"), 1);
    for (const engine::Debug::Message& m : capture.Messages())
        if (m.text == "Axle Has no material attached") {
            EXPECT_EQ(m.context, "Axle");
        }
    EXPECT_FLOAT_EQ(complex->modules[0]->MaxHp(), vyr::ModuleMaterial{}.hp);
    // Damage then works on those hit points.
    complex->modules[0]->SimpleDamage(5.0f);
    EXPECT_FLOAT_EQ(complex->modules[0]->Integrity(), 0.75f);
}

TEST_F(ObjectModel, ABrokenMaterialIsReportedWithItsPath)
{
    struct Case {
        const char* material;
        const char* error;
    };
    for (const Case c : {Case{R"({ "hp": "lots" })", "\"hp\": expected a number"},
                         Case{R"({ "hp": 0 })", "\"hp\": must be between 0 and 10000000 (above 0), found 0"},
                         Case{R"({ "hitpoints": 5 })", "\"hitpoints\": unknown field"},
                         Case{"12", "expected a material object"}}) {
        engine::ErrorReport report;
        engine::Template::Load(nlohmann::json::parse(std::string(R"({ "name": "M", "components": [
            { "type": "VyrModule", "material": )") + c.material + " } ] }"),
                               "module.json", report);
        EXPECT_TRUE(report.Contains("module.json:/components/0/material")) << report.ToString();
        EXPECT_TRUE(report.Contains(c.error)) << report.ToString();
    }
}

TEST_F(ObjectModel, ABlastDamagesTheModulesOfANearbyAircraftAndSurvivesPartsTearingOff)
{
    engine::SceneObject* near = Build(R"({ "name": "Near", "components": [ { "type": "TestAircraft" } ],
        "children": [
          { "name": "Spar", "position": [0, 0, 10],
            "components": [ { "type": "DetachingModule", "material": { "hp": 1 } } ] },
          { "name": "Fin", "position": [0, 0, 0],
            "components": [ { "type": "VyrModule", "material": { "hp": 20 } } ] },
          { "name": "Rudder", "position": [0, 0, -10],
            "components": [ { "type": "VyrModule", "material": { "hp": 20 } } ] } ] })");
    engine::SceneObject* plain = Build(R"({ "name": "Plain", "components": [ { "type": "VyrComplex" } ],
        "children": [ { "name": "Crate", "components": [ { "type": "VyrModule", "material": { "hp": 20 } } ] } ] })");
    Step();
    auto* aircraft = near->GetComponent<VyrComplex>();
    auto* other = plain->GetComponent<VyrComplex>();
    vyr::VyrModule* fin = aircraft->modules[1];
    vyr::VyrModule* rudder = aircraft->modules[2];

    // 1 kg at 10 m ahead of the fin: the spar (0 m) is ripped and tears off, the fin
    // (10 m) loses 500/100/20 × [0.65, 1.5], the rudder (20 m) a quarter of that.
    aircraft->Explosion({0, 0, 10}, 1.0f);
    other->Explosion({0, 0, 10}, 1.0f);

    EXPECT_NE(scene.Find("Spar Ripped Off"), nullptr);
    ASSERT_EQ(aircraft->modules.size(), 2u);
    const float finLoss = 1.0f - fin->Integrity();
    const float rudderLoss = 1.0f - rudder->Integrity();
    EXPECT_GE(finLoss, 0.25f * 0.65f - 1e-6f);
    EXPECT_LE(finLoss, 0.25f * 1.5f + 1e-6f);
    EXPECT_GE(rudderLoss, 0.0625f * 0.65f - 1e-6f);
    EXPECT_LE(rudderLoss, 0.0625f * 1.5f + 1e-6f);
    // No bubble, no module damage.
    EXPECT_FLOAT_EQ(other->modules[0]->Integrity(), 1.0f);

    // Beyond √(2000 × tnt) from the aircraft's centre nothing is touched.
    const float before = fin->Integrity();
    aircraft->Explosion({0, 0, 45}, 1.0f);
    EXPECT_FLOAT_EQ(fin->Integrity(), before);
}

TEST_F(ObjectModel, DeadObjectsArePrunedFromTheGlobalList)
{
    engine::SceneObject* first = scene.CreateObject("First");
    first->AddComponent<VyrObject>();
    engine::SceneObject* second = scene.CreateObject("Second");
    auto* survivor = second->AddComponent<VyrObject>();
    Step();
    ASSERT_EQ(vyr::GameState::vyrObjects.size(), 2u);

    scene.DestroyImmediate(first);
    scene.CreateObject("Third")->AddComponent<VyrObject>();
    Step();
    ASSERT_EQ(vyr::GameState::vyrObjects.size(), 2u);
    EXPECT_EQ(vyr::GameState::vyrObjects[0].Get(), survivor);
    EXPECT_EQ(vyr::GameState::vyrObjects[1]->Name(), "Third");

    // Registering twice lists once.
    survivor->Initialize();
    EXPECT_EQ(vyr::GameState::vyrObjects.size(), 2u);
}

TEST_F(ObjectModel, WaterDragFollowsTheAltitude)
{
    auto* complex = scene.CreateObject("Float")->AddComponent<VyrComplex>();
    Step();
    complex->GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    scene.FixedStep(); // a new step: the air data measure the new altitude
    complex->WaterPhysics();
    EXPECT_TRUE(complex->Submerged());
    EXPECT_FLOAT_EQ(complex->rb->Drag(), 1.0f);
    EXPECT_FLOAT_EQ(complex->rb->AngularDrag(), 0.5f);
    complex->GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    scene.FixedStep();
    complex->WaterPhysics();
    EXPECT_FALSE(complex->Submerged());
    EXPECT_FLOAT_EQ(complex->rb->Drag(), 0.0f);
    EXPECT_FLOAT_EQ(complex->rb->AngularDrag(), 0.0f);
}

} // namespace
