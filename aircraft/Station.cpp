/*
 * Settles which load one hard-point carries and converts a station to and from its template JSON.
 * Options and their mirrors sit in two lists matched by index, and `picked` indexes both.
 * VyrAircraft::Initialize chooses an option for every station before the base set-up runs, so the
 * losing loads are destroyed by then. UpdateOptions only switches visibility, so the choice can
 * still change after it.
 */
#include "aircraft/Station.h"

#include "weapons/OrdnanceLoad.h"

#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace vyr {

std::string Station::OptionName(int p) const
{
    const engine::SceneObject* o = OptionAt(options, p);
    return o ? o->Name() : std::string("Empty");
}

int Station::ChooseOption(int p)
{
    if (!ValidOption(p)) {
        // The stored choice comes from outside the template: an index that names no option
        // keeps the template's own choice.
        engine::Debug::LogError("station \"" + name + "\": option " + std::to_string(p) +
                                    " does not exist; keeping option " + std::to_string(ValidOption(picked) ? picked : 0),
                                name);
        // With three options and `picked` 1, a request for 7 keeps 1; were `picked` 5, the result
        // would be 0. An empty list also ends at 0, where Current gives null.
        p = ValidOption(picked) ? picked : 0;
    }
    picked = p;
    SetupPickedOption();
    for (size_t i = 0; i < options.size(); ++i) {
        if (int(i) == picked) continue;
        if (options[i]) {
            options[i]->GetScene().DestroyImmediate(options[i]);
            // The entry is nulled, not erased, so the remaining indices still match `picked` and
            // the mirror list. Choosing this index later is valid but yields "nothing".
            options[i] = nullptr;
        }
        if (symmetrical && i < symmetricalOptions.size() && symmetricalOptions[i]) {
            symmetricalOptions[i]->GetScene().DestroyImmediate(symmetricalOptions[i]);
            symmetricalOptions[i] = nullptr;
        }
    }
    return picked;
}

void Station::SetupPickedOption()
{
    engine::SceneObject* chosen = Current();
    if (!chosen) return;
    chosen->SetActive(true);
    engine::SceneObject* mirror = symmetrical ? OptionAt(symmetricalOptions, picked) : nullptr;
    if (mirror) mirror->SetActive(true);
    if (auto* load = chosen->GetComponentInChildren<OrdnanceLoad>(true)) {
        load->priority = priority;
        // The link runs one way: the mirror's load gets neither a twin nor the priority here.
        // VyrAircraft::PruneDetached passes the priority on if the mirror has to take over.
        load->symmetrical = mirror ? mirror->GetComponentInChildren<OrdnanceLoad>(true) : nullptr;
    }
}

void Station::UpdateOptions()
{
    for (size_t i = 0; i < options.size(); ++i) {
        const bool shown = int(i) == picked;
        if (options[i]) options[i]->SetActive(shown);
        if (symmetrical && i < symmetricalOptions.size() && symmetricalOptions[i])
            symmetricalOptions[i]->SetActive(shown);
    }
}

} // namespace vyr

namespace engine {

bool FieldCodec<vyr::Station>::Read(const nlohmann::json& j, vyr::Station& v, const FieldContext& c, std::string& error)
{
    if (!j.is_object()) return error = "expected a station object", false;
    // Parsing into a local leaves `v` untouched when a field or range check fails.
    vyr::Station s;
    auto field = [&](const char* key, auto& out) {
        // An absent key counts as success and leaves the Station default in place.
        if (!j.contains(key)) return true;
        std::string e;
        if (!FieldCodec<std::remove_reference_t<decltype(out)>>::Read(j.at(key), out, c, e))
            return error = std::string(key) + ": " + e, false;
        return true;
    };
    if (!field("name", s.name) || !field("picked", s.picked) || !field("priority", s.priority) ||
        !field("symmetrical", s.symmetrical) || !field("options", s.options) ||
        !field("symmetricalOptions", s.symmetricalOptions))
        return false;
    // An index into the options and a rank among the stations.
    std::string e;
    // The bound is not the length of `options`: an index past the list passes here, and
    // ChooseOption then falls back to 0.
    if (!CheckRange(s.picked, FieldRange::Between(0, double(kMaxContentArray - 1)), e)) return error = "picked " + e, false;
    if (!CheckRange(s.priority, FieldRange::Signed(1000), e)) return error = "priority " + e, false;
    v = std::move(s);
    return true;
}

nlohmann::json FieldCodec<vyr::Station>::Write(const vyr::Station& v, const FieldContext& c)
{
    return {{"name", v.name},
            {"picked", v.picked},
            {"priority", v.priority},
            {"symmetrical", v.symmetrical},
            {"options", FieldCodec<std::vector<SceneObject*>>::Write(v.options, c)},
            {"symmetricalOptions", FieldCodec<std::vector<SceneObject*>>::Write(v.symmetricalOptions, c)}};
}

} // namespace engine
