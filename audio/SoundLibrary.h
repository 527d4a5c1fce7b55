#pragma once
// SoundLibrary: every clip the game plays, generated on first request and kept.
// Clips are named "sounds/<recipe>:<role>": the recipe is a content file
// (content/sounds/<recipe>.json) with the physical figures of what makes the sound,
// the role says which of its sounds ("sounds/merlin_v1650_7:fullAudioExtSelf",
// "sounds/surroundings:wind"). Engine clips also take the engine's own figures
// (cylinders, shaft speeds) and its propeller's; gun clips come from the gun
// model's rate of fire and calibre alone. The same id and figures always give the
// same samples: every generator draws from a generator of its own, seeded by the
// recipe.
//
// A missing or broken recipe, or an unknown role, is reported once with the id and
// the sound is made from the default recipe: the game is never silent for a typo.
// Load time only (the first time an aircraft of a type appears).

#include "audio/EngineSynth.h"
#include "audio/GunSynth.h"
#include "audio/SurroundingsSynth.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class JsonReader;
}

namespace vyr {

class SoundLibrary {
public:
    SoundLibrary() = delete;

    /// Where recipes are read (the content folder until set); forgets every clip.
    static void SetContentRoot(const std::filesystem::path& root);
    static void Clear();

    /// The engine clip `id` for an engine of `in`; an empty id gives the default recipe's
    /// `fallback` role.
    static engine::ClipRef EngineClip(std::string_view id, EngineSynth::Role fallback, const EngineSoundInput& in);
    /// The samples of a gun model, one per GunSynth::kAmounts, in that order.
    static const std::vector<GunAudioSample>& GunSamples(const GunSoundInput& in, const std::string& name);
    /// A clip of a surroundings or siren recipe; null (reported once) for an unknown role.
    static engine::ClipRef Clip(std::string_view id);

    /// Checks a recipe file: its "kind" ("engine", "surroundings", "siren") and its fields.
    static void CheckRecipe(const engine::JsonReader& r);
    /// A seed from a name (FNV-1a: the same on every platform).
    static uint64_t Seed(std::string_view name);
    /// Splits "sounds/x:role" into its recipe id and role; false without a ':'.
    static bool Split(std::string_view id, std::string_view& recipe, std::string_view& role);
};

} // namespace vyr
