/*
 * Keeps the table of preferences and checks stored values against it. Get finds the key's entry,
 * tests the stored number for type and range and, when it fails, reports it and repairs the store;
 * Set rounds and clamps before it writes. CheckAll runs Get over the table and counts the reports.
 * FileChoice does the same kind of check and repair for file names, which are not in the table.
 * Messages go through Tell, either to the caller's reporter or to the log.
 */
#include "ui/menu/StoredPreferences.h"

#include "ui/UnitsConverter.h"

#include "engine/render/QualitySettings.h"
#include "engine/scene/Debug.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace vyr::menu {

namespace {

using Type = engine::SettingsStore::Type;

// The numbers in an entry are default, minimum and maximum, in that order. The −1 default of
// "Quality" is a placeholder that Get replaces with the renderer's current level. "Screenshots"
// has an empty page, so it is checked like the others but appears on no tab.
std::vector<PreferenceKey> MakeKeys()
{
    const float lastQuality = float(engine::QualitySettings::kLevelCount - 1);
    // The highest option index of a unit: three options give 2.
    auto units = [](const UnitsConverter::Usage& u) { return float(u.options.size()) - 1.0f; };
    std::vector<PreferenceKey> k = {
        {"TargetFrameRate", Type::Int, 60, 15, 500, "Frame rate cap", "Display"},
        {"Quality", Type::Int, -1, 0, lastQuality, "Quality", "Display"},
        {"RenderScale", Type::Float, 100, 25, 200, "Render scale (%)", "Display"},
        {"MaxViewRange", Type::Float, 12000, 2000, 45000, "View range (m)", "Display"},
        {"DefaultFov", Type::Float, 60, 30, 110, "Field of view", "Display"},
        {"ZoomFactor", Type::Float, 3, 1, 8, "Zoom factor", "Display"},
        {"FirstPersonModel", Type::Int, 1, 0, 1, "Pilot's body in first person", "Display"},
        {"MasterVolume", Type::Float, 0.75f, 0, 1, "Master volume", "Sound"},
        {"MusicVolume", Type::Float, 0.75f, 0, 1, "Music volume", "Sound"},
        {"CockpitVolume", Type::Float, 0.75f, 0, 1, "Cockpit volume", "Sound"},
        {"ExternalVolume", Type::Float, 0.75f, 0, 1, "External volume", "Sound"},
        {"FullElevatorControl", Type::Int, 0, 0, 1, "Full elevator authority", "Flying"},
        {"ControlsMode", Type::Int, 2, 0, 2, "Control scheme (0 direct, 1 tracking, 2 mouse stick)", "Flying"},
        {"InvertPitch", Type::Int, 0, 0, 1, "Invert pitch", "Flying"},
        {"TiltInput", Type::Int, 1, 0, 1, "Tilt steering", "Flying"},
        {"PitchSensitivity", Type::Float, 1, 0.1f, 3, "Tilt pitch sensitivity", "Flying"},
        {"RollSensitivity", Type::Float, 1, 0.1f, 3, "Tilt roll sensitivity", "Flying"},
        {"MouseStickAlwaysShow", Type::Int, 1, 0, 1, "Always show the mouse stick", "Flying"},
        {"Vibrations", Type::Int, 0, 0, 1, "Vibrations", "Flying"},
        {"Sensitivity", Type::Float, 1, 0.1f, 5, "Camera look speed", "Camera"},
        {"GunnerSensitivity", Type::Float, 1, 0.1f, 5, "Gunner aim speed", "Camera"},
        {"TouchSensitivity", Type::Float, 1, 0.1f, 5, "Touch look speed", "Camera"},
        {"InvertTouch", Type::Int, 0, 0, 1, "Invert touch look", "Camera"},
        {"HideUI", Type::Int, 0, 0, 1, "Allow hiding the display", "Camera"},
        {"Screenshots", Type::Int, 0, 0, 1000000, "Screenshots taken", ""},
        {"GSP", Type::Int, 1, 0, 1, "Ground speed", "Display units"},
        {"IAS", Type::Int, 0, 0, 1, "Indicated air speed", "Display units"},
        {"ROC", Type::Int, 0, 0, 1, "Rate of climb", "Display units"},
        {"ALT", Type::Int, 1, 0, 1, "Altitude", "Display units"},
        {"THR", Type::Int, 1, 0, 1, "Throttle", "Display units"},
        {"AMMO", Type::Int, 1, 0, 1, "Ammunition", "Display units"},
        {"GFR", Type::Int, 0, 0, 1, "G force", "Display units"},
        {"HDG", Type::Int, 0, 0, 1, "Heading", "Display units"},
        {"TEMP", Type::Int, 1, 0, 1, "Engine temperature", "Display units"},
        {"AlliedMarkers", Type::Int, 1, 0, 1, "Allied markers", "Display units"},
        {"EnnemiesMarkers", Type::Int, 1, 0, 1, "Enemy markers", "Display units"},
        {"Altitude", Type::Int, 100, 0, units(UnitsConverter::altitude), "Altitude unit", "Display units", 100},
        {"Distance", Type::Int, 0, 0, units(UnitsConverter::distance), "Distance unit", "Display units"},
        {"Ammunition Sizes", Type::Int, 0, 0, units(UnitsConverter::ammunitionSizes), "Calibre unit", "Display units"},
        {"Speed", Type::Int, 0, 0, units(UnitsConverter::speed), "Speed unit", "Display units"},
        {"Climb Rate", Type::Int, 0, 0, units(UnitsConverter::climbRate), "Climb rate unit", "Display units"},
        {"Mass", Type::Int, 0, 0, units(UnitsConverter::mass), "Mass unit", "Display units"},
    };
    return k;
}

const std::vector<PreferenceKey>& Table()
{
    // Built on the first call, not at program start, because MakeKeys reads the sizes of
    // UnitsConverter's option lists. Those have to be filled by then, as the limits are not worked
    // out again.
    static const std::vector<PreferenceKey> keys = MakeKeys();
    return keys;
}

void Tell(const StoredPreferences::Reporter& report, const std::string& message)
{
    if (report) report(message);
    else engine::Debug::LogWarning(message, "Settings");
}

// The extra value passes although it lies outside the range, as 100 does for "Altitude". Get tests
// for a whole number first, so the cast drops no fraction here. A NaN under a float key fails both
// comparisons and counts as out of range.
bool InRange(const PreferenceKey& k, float v)
{
    if (k.type == Type::Int && int(v) == k.extraValue) return true;
    return v >= k.minValue && v <= k.maxValue;
}

std::string Shown(float v)
{
    // to_string writes six decimals: 0.1 comes as "0.100000" and is cut to "0.1". For 100 the
    // stripping stops at the point, "100.", so the zeros of the whole part survive and just the
    // point is removed next.
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

} // namespace

// The span views the static table, so it stays valid after the call.
std::span<const PreferenceKey> StoredPreferences::Keys() { return Table(); }

const PreferenceKey* StoredPreferences::Find(std::string_view key)
{
    for (const PreferenceKey& k : Table())
        if (key == k.key) return &k;
    return nullptr;
}

// A missing key returns the default and writes nothing, so the store holds no entry until a value
// is set. A value that passes may still be rewritten in the table's type. A bad one is reported
// once and repaired, so the next read finds nothing to report.
float StoredPreferences::Get(engine::SettingsStore& store, std::string_view key, const Reporter& report)
{
    const PreferenceKey* k = Find(key);
    if (!k) return 0.0f;
    // The fallback for this key is read on each call, as the renderer's level may change while the
    // game runs.
    const bool noDefault = std::string_view(k->key) == "Quality";
    const float fallback = noDefault ? float(engine::QualitySettings::GetQualityLevel()) : k->defaultValue;
    if (!store.HasKey(key)) return fallback;
    const std::optional<float> number = store.GetNumber(key);
    std::string problem;
    // The order matters: a missing number must not be dereferenced, and InRange casts an int key's
    // value, so fractions are turned away before it. For "TargetFrameRate", 59.5 is reported as
    // not whole and 600 as outside 15 to 500.
    if (!number) problem = "is not a number";
    else if (k->type == Type::Int && *number != std::round(*number)) problem = "is " + Shown(*number) + ", not a whole number";
    else if (!InRange(*k, *number))
        problem = "is " + Shown(*number) + ", outside " + Shown(k->minValue) + " to " + Shown(k->maxValue);
    if (problem.empty()) {
        // A hand-written 2.0 under an int key (or 2 under a float key) is kept in its proper type.
        if (k->type == Type::Int && store.TypeOf(key) != Type::Int) store.SetInt(key, int(*number));
        if (k->type == Type::Float && store.TypeOf(key) != Type::Float) store.SetFloat(key, *number);
        return *number;
    }
    if (noDefault) {
        Tell(report, std::string("setting \"") + k->key + "\" " + problem + "; the current quality is kept");
        // Storing the current level would fix it as the player's choice; with the key gone, later
        // reads follow the renderer.
        store.DeleteKey(key);
    } else {
        Tell(report, std::string("setting \"") + k->key + "\" " + problem + "; using " + Shown(fallback));
        // The default also goes through Set's limits. The 100 of "Altitude" gets past them because
        // it is that key's extra value.
        Set(store, key, fallback);
    }
    return fallback;
}

// An out-of-range number is not refused but moved to the nearest limit: 10 for "TargetFrameRate"
// stores 15. The result is otherwise the store's own answer to the write.
bool StoredPreferences::Set(engine::SettingsStore& store, std::string_view key, float value)
{
    const PreferenceKey* k = Find(key);
    // NaN and infinity are refused, as neither can be rounded to an int.
    if (!k || !std::isfinite(value)) return false;
    if (k->type == Type::Int) {
        // Halves round away from zero, so 59.5 becomes 60. The extra value is compared after
        // rounding and before the clamp, which would otherwise pull it into the range.
        const int v = int(std::lround(value));
        return store.SetInt(key, v == k->extraValue ? v : int(std::clamp(float(v), k->minValue, k->maxValue)));
    }
    return store.SetFloat(key, std::clamp(value, k->minValue, k->maxValue));
}

// Get calls its reporter once for a bad value, so counting the calls counts the repairs, the
// removed "Quality" key included. Missing keys and mere type conversions are not counted. The
// message still goes through Tell, so without a reporter it reaches the log.
int StoredPreferences::CheckAll(engine::SettingsStore& store, const Reporter& report)
{
    int replaced = 0;
    for (const PreferenceKey& k : Table())
        Get(store, k.key, [&](const std::string& message) {
            ++replaced;
            Tell(report, message);
        });
    return replaced;
}

// Both kinds of slash are refused on every platform, so a stored name gets the same answer
// wherever the file is read.
bool StoredPreferences::IsBareFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find_first_of("/\\") != std::string_view::npos) return false;
    // System calls end a name at a zero byte, so the file opened would not be the name that was
    // checked.
    if (name.find('\0') != std::string_view::npos) return false;
    return !std::filesystem::path(name).is_absolute();
}

// A choice that fails is overwritten with the fallback in the store, so the player is told once
// and not at each start.
std::string StoredPreferences::FileChoice(engine::SettingsStore& store, const std::string& key,
                                          const std::string& fallback, const std::string& folder,
                                          const Reporter& report)
{
    const std::string name = store.GetString(key, fallback);
    // The fallback is returned untested, so it may be a name with no file behind it.
    if (name == fallback) return fallback;
    std::string problem;
    if (!IsBareFileName(name)) problem = "is not a file name inside its folder";
    else {
        // With an error code, a folder that cannot be read counts as a missing file instead of
        // throwing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(std::filesystem::path(folder) / name, ec))
            problem = "names a file that is not in " + folder;
    }
    if (problem.empty()) return name;
    Tell(report, "setting \"" + key + "\" (\"" + name + "\") " + problem + "; using \"" + fallback + "\"");
    store.SetString(key, fallback);
    return fallback;
}

} // namespace vyr::menu
