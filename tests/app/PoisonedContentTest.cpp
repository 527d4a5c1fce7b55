// Poisoned content: one change each in a copy of the shipped content (numbers negated,
// zero, 1e30, out of float range; wrong types; removed required fields; emptied and
// repeated arrays; unresolved object paths; truncated, empty and missing files). Each
// gets an error from validation naming its file and field, and the stored mission
// flown headless on it neither aborts, nor hangs, nor flies to infinity.

#include "app/ContentValidation.h"
#include "app/FlightTest.h"
#include "app/HeadlessMission.h"

#include "support/TestFolder.h"

#include "engine/assets/ContentFolder.h"
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Pointer = json::json_pointer;

json ReadJson(const fs::path& file)
{
    std::ifstream in(file);
    return json::parse(in);
}

// The pointer of the `nth` component of `type` in a template tree (depth first).
std::string ComponentOf(const json& node, const std::string& type, int& nth, const std::string& path = "")
{
    if (const auto c = node.find("components"); c != node.end())
        for (size_t i = 0; i < c->size(); ++i)
            if ((*c)[i].value("type", "") == type && nth-- == 0) return path + "/components/" + std::to_string(i);
    if (const auto children = node.find("children"); children != node.end())
        for (size_t i = 0; i < children->size(); ++i) {
            const std::string found = ComponentOf((*children)[i], type, nth, path + "/children/" + std::to_string(i));
            if (!found.empty()) return found;
        }
    return "";
}

// The pointer of field `field` of the first `type` component of the shipped template `file`.
std::string FieldOf(const std::string& file, const std::string& type, const std::string& field)
{
    int nth = 0;
    const std::string component = ComponentOf(ReadJson(engine::ContentFolder() / file), type, nth);
    EXPECT_FALSE(component.empty()) << type << " in " << file;
    return component + "/" + field;
}

// The array `key` (components or children) of a node of the template whose first
// element is the smallest: repeating it costs the least to write and parse.
std::string SmallestArray(const json& root, const std::string& key)
{
    std::string best;
    size_t bestSize = SIZE_MAX;
    std::function<void(const json&, const std::string&)> walk = [&](const json& n, const std::string& at) {
        if (const auto array = n.find(key); array != n.end() && !array->empty())
            if (const size_t size = (*array)[0].dump().size(); size < bestSize) {
                bestSize = size;
                best = at + "/" + key;
            }
        if (const auto children = n.find("children"); children != n.end())
            for (size_t i = 0; i < children->size(); ++i) walk((*children)[i], at + "/children/" + std::to_string(i));
    };
    walk(root, "");
    return best;
}

void EditJson(const fs::path& file, const std::function<void(json&)>& edit)
{
    json tree = ReadJson(file);
    edit(tree);
    std::ofstream(file) << tree.dump();
}

struct Poison {
    std::string name;
    std::string file;    ///< content-relative
    std::string pointer; ///< where validation must report it (after the file name)
    std::function<void(const fs::path& file)> change;
    /// What validation must say besides the file and pointer; "" for nothing more.
    std::string says;
};

void PrintTo(const Poison& p, std::ostream* os) { *os << p.name << " in " << p.file; }

// `reported`: where the error is reported when not at `pointer` itself (the field that
// holds a structured value, such as a curve or a spring).
Poison Set(std::string name, std::string file, std::string pointer, json value, std::string says = "",
           std::string reported = "")
{
    return {std::move(name), std::move(file), reported.empty() ? pointer : reported,
            [pointer, value](const fs::path& f) { EditJson(f, [&](json& tree) { tree[Pointer(pointer)] = value; }); },
            std::move(says)};
}

Poison Remove(std::string name, std::string file, std::string pointer, std::string says = "")
{
    return {std::move(name), std::move(file), pointer,
            [pointer](const fs::path& f) {
                EditJson(f, [&](json& tree) {
                    const Pointer p(pointer);
                    tree[p.parent_pointer()].erase(p.back());
                });
            },
            std::move(says)};
}

// The array at `pointer` made of its first element `times` times.
Poison Repeat(std::string name, std::string file, std::string pointer, size_t times)
{
    return {std::move(name), std::move(file), pointer,
            [pointer, times](const fs::path& f) {
                EditJson(f, [&](json& tree) {
                    json& array = tree[Pointer(pointer)];
                    const json element = array.at(0);
                    array = json::array();
                    for (size_t i = 0; i < times; ++i) array.push_back(element);
                });
            },
            "elements"};
}

// The file's text replaced by `text(old text)`: a cut, an empty file, another size.
Poison Replace(std::string name, std::string file, std::function<std::string(const std::string&)> text,
               std::string says = "")
{
    return {std::move(name), std::move(file), "",
            [text](const fs::path& f) { engine::test::TestFolder::Write(f, text(engine::test::TestFolder::ReadText(f))); },
            std::move(says)};
}

std::vector<Poison> Cases()
{
    const std::string p51 = "aircraft/p51d.json", bf109 = "aircraft/bf109e4.json", spit = "aircraft/spitfire1.json";
    const std::string merlin = "engines/merlin_v1650_7.json", hamilton = "propellers/hamilton_standard_24d50.json";
    const std::string map = "maps/channel/map.json";
    return {
        // Numbers out of their range: zero, negated, 1e30, beyond float.
        Set("never-exceed speed 0", bf109, FieldOf(bf109, "VyrAircraft", "maxSpeed"), 0, "above 0"),
        Set("load limit 0", p51, FieldOf(p51, "VyrAircraft", "maxG"), 0),
        Set("wing mass negated", p51, FieldOf(p51, "Wing", "emptyMass"), -64.3),
        Set("wheel radius 1e12", p51, FieldOf(p51, "WheelCollider", "radius"), 1e12),
        Set("strut travel 1e12", bf109, FieldOf(bf109, "WheelCollider", "suspensionDistance"), 1e12),
        Set("wheel mass 1e30", spit, FieldOf(spit, "WheelCollider", "mass"), 1e30),
        Set("spring rate negated", p51, FieldOf(p51, "WheelCollider", "suspensionSpring") + "/spring", -190000, "spring",
            FieldOf(p51, "WheelCollider", "suspensionSpring")),
        Set("propeller efficiency 1e39", p51, FieldOf(p51, "Propeller", "efficiency"), 1e39),
        Set("parachute radius 0", "parachutes/parachute.json", FieldOf("parachutes/parachute.json", "Parachute", "radius"), 0),
        Set("material hit points 0", p51, FieldOf(p51, "Wing", "material") + "/hp", 0, "\"hp\"",
            FieldOf(p51, "Wing", "material")),
        Set("node scale 0", bf109, "/children/0/scale", json::array({0, 1, 1})),
        Set("engine power 1e30", merlin, "/gear1/0/1", 1e30, "key 0", "/gear1"),
        Set("engine weight 1e30", merlin, "/weight", 1e30),
        Set("propeller diameter negated", hamilton, "/diameter", -3.4),
        Set("airfoil lift 1e30", "airfoils/naca2412.json", "/airfoilSim/maxCl", 1e30),
        Set("starting speed 1e30", "aircraft/cards/p51d.json", "/startingSpeed", 1e30),
        Set("formation slot 1e30", "formations/finger4.json", "/aircraftPositions/1/0", 1e30, "element 1",
            "/aircraftPositions"),
        Set("runway length negated", map, "/airfields/0/runwayLength", -1400),
        Set("calibre 1e30", "ammunition/50_browning.json", "/caliber", 1e30),
        Set("round velocity negated", "ammunition/50_browning.json", "/bullets/0/baseVelocity", -890),
        Set("rate of fire 0", "guns/an_m2.json", "/fireRate", 0),
        Set("effect particle count negated", "effects/fire.json",
            FieldOf("effects/fire.json", "ParticleSystem", "maxParticles"), -1000),
        Set("input scale 1e30", "input/Actions.json", "/maps/0/actions/0/bindings/0",
            {{"path", "<Keyboard>/r"}, {"processors", "Scale(factor=1e30)"}}, "factor"),
        // Wrong types.
        Set("component type a number", p51, FieldOf(p51, "VyrAircraft", "type"), 7),
        Set("oswald a string", spit, FieldOf(spit, "Wing", "oswald"), "high"),
        Set("engine gears a string", merlin, "/gears", "two"),
        Set("map maximum height an array", map, "/maxHeight", json::array({1000})),
        // Removed required fields.
        Remove("engine source removed", merlin, "/source"),
        Remove("card template removed", "aircraft/cards/bf109e4.json", "/aircraft"),
        Remove("map grid size removed", map, "/gridSize"),
        // Emptied and repeated arrays.
        Set("blade elements emptied", hamilton, "/propShape", json::array()),
        Set("formation emptied", "formations/pair.json", "/aircraftPositions", json::array()),
        Repeat("blade element repeated", hamilton, "/propShape", 200000),
        Repeat("component repeated", p51, SmallestArray(ReadJson(engine::ContentFolder() / p51), "components"), 200000),
        Repeat("child repeated", bf109, SmallestArray(ReadJson(engine::ContentFolder() / bf109), "children"), 200000),
        Repeat("seat repeated", p51, FieldOf(p51, "CrewMember", "seats"), 200000),
        // Object paths that name nothing in the template.
        Set("gear system unresolved", p51, FieldOf(p51, "VyrAircraft", "gear"), "No Such System", "no"),
        Set("flaps unresolved", bf109, FieldOf(bf109, "VyrAircraft", "flaps"), "Nowhere", "no"),
        Set("wheel contact unresolved", spit, FieldOf(spit, "Wheel", "wheel"), "No Contact", "no object"),
        Set("eye point unresolved", p51, FieldOf(p51, "PilotSeat", "defaultPOV"), "Pilot/Nowhere", "no object"),
        // A template without what an aircraft needs.
        {"no children", p51, "", [](const fs::path& f) { EditJson(f, [](json& t) { t["children"] = json::array(); }); },
         "cannot fly: no wing"},
        // Broken files.
        Replace("template cut in half", spit, [](const std::string& t) { return t.substr(0, t.size() / 2); }),
        Replace("empty airfoil", "airfoils/naca0012.json", [](const std::string&) { return std::string(); }),
        Replace("height grid cut", "maps/channel/height.png", [](const std::string& t) { return t.substr(0, 200); },
                "heightMap"),
        Replace("height grid of another size", map,
                [](const std::string& t) {
                    json j = json::parse(t);
                    j["gridSize"] = json::array({1024, 1025});
                    return j.dump();
                },
                "gridSize says"),
    };
}

class PoisonedContent : public ::testing::TestWithParam<Poison> {
protected:
    void SetUp() override
    {
        fs::copy(engine::ContentFolder(), content, fs::copy_options::recursive);
        GetParam().change(content / GetParam().file);
    }

    engine::test::TestFolder dir;
    fs::path content = dir / "content";
};

TEST_P(PoisonedContent, ValidationNamesTheFileAndFieldAndTheMissionFliesOnRegardless)
{
    const Poison& p = GetParam();
    const vyr::app::ValidationResult result = vyr::app::ValidateContent(content.string());
    const std::string text = result.report.ToString();
    // The map's grid is named by the map file's heightMap field.
    const std::string file = p.file.ends_with(".png") ? "maps/channel/map.json" : p.file;
    EXPECT_NE(text.find(file + ":" + p.pointer), std::string::npos) << text;
    if (!p.says.empty()) {
        EXPECT_NE(text.find(p.says), std::string::npos) << text;
    }

    // The default mission (two P-51Ds parked, two Bf 109 Es in the air) on this content.
    engine::SettingsStore store(dir / "settings.json", [](const std::string&) {});
    vyr::app::HeadlessOptions options;
    options.duration = 20.0;
    options.contentDir = content;
    options.settings = &store;
    options.reportFile = (dir / "report.json").string();
    ASSERT_EQ(vyr::app::RunHeadlessMission(options), 0);
    const json report = ReadJson(dir / "report.json");
    for (const json& a : report["aircraft"]) {
        const float speed = a["speed"].get<float>();
        EXPECT_TRUE(std::isfinite(speed) && speed < 500.0f) << a.dump();
        for (const json& x : a["position"]) EXPECT_TRUE(std::isfinite(x.get<float>()) && std::fabs(x.get<float>()) < 2e5f) << a.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PoisonedContent, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Poison>& info) {
                             std::string name;
                             for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// The brief form of the worst case: a P-51D with no parts at all is refused by the
// flight-test bench instead of reporting a level speed for it.
TEST(PoisonedContentFlightTest, AnAircraftWithNothingToFlyWithIsNotFlown)
{
    engine::test::TestFolder dir;
    fs::copy(engine::ContentFolder(), dir / "content", fs::copy_options::recursive);
    json tree = ReadJson(dir / "content/aircraft/p51d.json");
    tree["children"] = json::array();
    std::ofstream(dir / "content/aircraft/p51d.json") << tree.dump();
    vyr::app::FlightTestOptions options;
    options.aircraft = "p51d";
    options.contentDir = dir / "content";
    options.outDir = dir / "out";
    options.quick = true;
    EXPECT_EQ(vyr::app::RunFlightTest(options), 1);
}

} // namespace
