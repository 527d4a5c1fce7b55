/*
 * Turns clip ids and engine or gun figures into rendered clips and keeps them in one shared store.
 * A request first looks in the cache; on a miss the id is split, the recipe loaded and the
 * matching synth run, and the result is stored under its key. Errors in ids and recipes pass
 * through ReportOnce. SetContentRoot and Clear empty the store, after which everything is rendered
 * again on demand.
 */
#include "audio/SoundLibrary.h"

#include "core/PresetLibrary.h"

#include "engine/assets/ContentFolder.h"
#include "engine/assets/JsonReader.h"
#include "engine/scene/Debug.h"

#include <map>
#include <set>

namespace vyr {

namespace {

constexpr const char* kContext = "SoundLibrary";

// The caches and recipe libraries behind all the static methods. Engine keys carry the figures
// after the id, which keeps them apart from the bare ids that Clip stores in the same map.
struct Store {
    PresetLibrary<EngineSoundRecipe> engines{engine::ContentFolder(), kContext};
    PresetLibrary<SurroundingsRecipe> surroundings{engine::ContentFolder(), kContext};
    std::map<std::string, engine::ClipRef, std::less<>> clips;
    std::map<std::string, std::vector<GunAudioSample>, std::less<>> guns;
    std::set<std::string, std::less<>> reported;
};

// Made on first use, so the content folder is asked for then and not at program start.
Store& S()
{
    static Store s;
    return s;
}

void ReportOnce(const std::string& id, const std::string& why)
{
    // Only the first reason for an id is logged: a second, different problem with the same id
    // stays quiet until Clear.
    if (S().reported.insert(id).second) engine::Debug::LogError("sound \"" + id + "\": " + why, kContext);
}

// Gives a default-built recipe instead of null when loading fails, so callers may dereference the
// result. The reasons are joined into one message because ReportOnce takes one per id.
template <typename Recipe>
std::shared_ptr<const Recipe> LoadRecipe(PresetLibrary<Recipe>& lib, std::string_view recipeId, const std::string& id)
{
    engine::ErrorReport report;
    auto r = lib.Get(recipeId, report, &Recipe::Load);
    if (!r) {
        std::string why = "its recipe cannot be read";
        for (const engine::ContentError& e : report.Errors()) why += "; " + e.ToString();
        ReportOnce(id, why + " (the default one is used)");
        return std::make_shared<const Recipe>();
    }
    return r;
}

} // namespace

void SoundLibrary::SetContentRoot(const std::filesystem::path& root)
{
    S().engines.SetRoot(root);
    S().surroundings.SetRoot(root);
    // Needed because cached clips were rendered from the old root's recipes and would otherwise
    // still be returned.
    Clear();
}

// Ends the life of the vectors that GunSamples returned by reference, so no caller may hold one
// across this call. Clearing the reports lets a bad id be logged again.
void SoundLibrary::Clear()
{
    S().engines.Clear();
    S().surroundings.Clear();
    S().clips.clear();
    S().guns.clear();
    S().reported.clear();
}

void SoundLibrary::CheckRecipe(const engine::JsonReader& r)
{
    std::string kind;
    // An empty kind gets no message from the chain below, as this call is the check for it.
    r.Required("kind", kind);
    if (kind == "engine") EngineSoundRecipe::Load(r);
    else if (kind == "surroundings" || kind == "siren") SurroundingsRecipe::Load(r);
    else if (!kind.empty()) r.Error("kind", "\"" + kind + "\" is none of engine, surroundings, siren");
}

uint64_t SoundLibrary::Seed(std::string_view name)
{
    uint64_t h = 14695981039346656037ull;
    for (char c : name) h = (h ^ uint64_t(static_cast<unsigned char>(c))) * 1099511628211ull;
    // Keeps the low 24 bits, so seeds run from 0 to 16777215.
    return h & 0xffffffull;
}

bool SoundLibrary::Split(std::string_view id, std::string_view& recipe, std::string_view& role)
{
    // The last colon divides, so "a:b:wind" gives "a:b" and "wind". An empty half, as in ":wind"
    // or "a:", returns false and leaves both outputs untouched.
    const size_t colon = id.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == id.size()) return false;
    recipe = id.substr(0, colon);
    role = id.substr(colon + 1);
    return true;
}

engine::ClipRef SoundLibrary::EngineClip(std::string_view id, EngineSynth::Role fallback, const EngineSoundInput& in)
{
    // Holds every figure compared here because one id sounds different on different engines. The
    // fallback belongs in it too, since it decides the role of an empty or malformed id.
    const std::string key = std::string(id) + "|" + std::to_string(int(fallback)) + "|" + std::to_string(in.cylinders) +
        "|" + std::to_string(in.idleRPS) + "|" + std::to_string(in.fullRPS) + "|" + std::to_string(in.jet) + "|" +
        std::to_string(in.blades) + "|" + std::to_string(in.reductionGear);
    if (auto it = S().clips.find(key); it != S().clips.end()) return it->second;
    EngineSynth::Role role = fallback;
    int variant = 1;
    std::shared_ptr<const EngineSoundRecipe> recipe;
    std::string_view recipeId, roleName;
    if (id.empty()) recipe = std::make_shared<const EngineSoundRecipe>();
    else if (!Split(id, recipeId, roleName)) {
        ReportOnce(std::string(id), "not of the form sounds/<recipe>:<role> (the default one is used)");
        recipe = std::make_shared<const EngineSoundRecipe>();
    } else {
        recipe = LoadRecipe(S().engines, recipeId, std::string(id));
        // An unknown role keeps the recipe that was loaded and replaces only the role.
        if (!EngineSynth::RoleOf(roleName, role, variant)) {
            ReportOnce(std::string(id), "no engine sound is called \"" + std::string(roleName) + "\"");
            role = fallback;
        }
    }
    auto clip = EngineSynth::Render(role, variant, *recipe, in, id.empty() ? "engine" : std::string(id));
    // Fallback sounds are cached as well, so a bad id is rendered once for each set of figures.
    S().clips.emplace(key, clip);
    return clip;
}

const std::vector<GunAudioSample>& SoundLibrary::GunSamples(const GunSoundInput& in, const std::string& name)
{
    const std::string key = name + "|" + std::to_string(in.fireRate) + "|" + std::to_string(in.caliber) + "|" +
        std::to_string(in.seed);
    if (auto it = S().guns.find(key); it != S().guns.end()) return it->second;
    std::vector<GunAudioSample> samples;
    for (int amount : GunSynth::kAmounts) samples.push_back(GunSynth::Render(in, amount, name));
    // Map nodes do not move when others are added, so the returned reference holds until Clear.
    return S().guns.emplace(key, std::move(samples)).first->second;
}

engine::ClipRef SoundLibrary::Clip(std::string_view id)
{
    if (auto it = S().clips.find(id); it != S().clips.end()) return it->second;
    std::string_view recipeId, roleName;
    SurroundingsSynth::Role role;
    int variant = 1;
    // The role is unset until RoleOf succeeds, so failure must return before Render. Null is not
    // cached, but the report still comes once.
    if (!Split(id, recipeId, roleName) || !SurroundingsSynth::RoleOf(roleName, role, variant)) {
        ReportOnce(std::string(id), "no such sound (sounds/<recipe>:<role>)");
        return nullptr;
    }
    const auto recipe = LoadRecipe(S().surroundings, recipeId, std::string(id));
    auto clip = SurroundingsSynth::Render(role, variant, *recipe, std::string(id));
    S().clips.emplace(std::string(id), clip);
    return clip;
}

} // namespace vyr
