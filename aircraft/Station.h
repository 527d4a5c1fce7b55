#pragma once
// Station: one load-out hard-point of an aircraft template. Each option is a
// child object of the aircraft (a null entry means "nothing"); choosing one
// destroys the others (and their mirrors on the other wing when symmetrical), so
// only the chosen load is left when the aircraft registers its parts.
//
// Stored in the template as an object:
//   {"name": "Bombs Load", "picked": 0, "priority": 0, "symmetrical": false,
//    "options": ["Bombs/SC250", null], "symmetricalOptions": ["Bombs/SC250 R", null]}
// with option paths from the aircraft's root.

#include "engine/scene/FieldCodec.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace vyr {

class Station {
public:
    std::string name = "Bombs Load";
    int picked = 0;          ///< index of the chosen option
    int priority = 0;        ///< given to the chosen option's ordnance load
    bool symmetrical = false; ///< each option has a mirror in symmetricalOptions (same index)
    std::vector<engine::SceneObject*> options;
    std::vector<engine::SceneObject*> symmetricalOptions;

    /// The chosen option, or null for "nothing" or an index out of range.
    engine::SceneObject* Current() const { return OptionAt(options, picked); }
    /// The option's name, or "Empty" for "nothing" (and for an index out of range).
    std::string OptionName() const { return OptionName(picked); }
    std::string OptionName(int p) const;
    /// Whether p names an option of this station (0 … options − 1).
    bool ValidOption(int p) const { return p >= 0 && p < int(options.size()); }

    /// Chooses option p and destroys the other options (and their mirrors) at once. An
    /// index that names no option is reported and the stored choice `picked` kept (or 0
    /// when that is invalid too). Returns the index chosen.
    int ChooseOption(int p);
    int ChooseOption() { return ChooseOption(picked); }
    /// Shows the chosen option (and its mirror); its ordnance load takes the station's
    /// priority and the mirror's load as its symmetrical twin once ordnance exists.
    void SetupPickedOption();
    /// Shows only the chosen option (and its mirror), hides the others; destroys nothing.
    void UpdateOptions();

    /// For each station with a chosen option, the first T in that option's hierarchy, if
    /// any, in station order. Appends to `out`.
    template <typename T>
    static void GetOrdnances(const std::vector<Station>& stations, std::vector<T*>& out)
    {
        for (const Station& s : stations)
            if (engine::SceneObject* o = s.Current())
                if (T* t = o->GetComponentInChildren<T>(true)) out.push_back(t);
    }

private:
    static engine::SceneObject* OptionAt(const std::vector<engine::SceneObject*>& list, int i)
    {
        return i >= 0 && i < int(list.size()) ? list[size_t(i)] : nullptr;
    }
};

} // namespace vyr

namespace engine {

template <>
struct FieldCodec<vyr::Station> {
    static const char* TypeName() { return "station"; }
    static bool Read(const nlohmann::json& j, vyr::Station& v, const FieldContext& c, std::string& error);
    static nlohmann::json Write(const vyr::Station& v, const FieldContext& c);
};

} // namespace engine
