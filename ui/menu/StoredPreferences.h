#pragma once
// StoredPreferences: every preference the game keeps in the settings store, with its
// type, default and the range a value must lie in. Stored values come from a file the
// player can edit: a value of the wrong type or out of range is reported, naming the
// key, and replaced by the default (a whole float such as 2.0 under an int key, or an
// int under a float key, is taken as the number it is). The settings page reads and
// writes every key through this table.
//
// "Quality" has no fixed default (the renderer's current level): a bad value is
// removed instead, so that the current level stays in use. Paint and picture choices
// ("<card file name>LastSelected", "custom_pictureLastSelected") are file names inside
// their folder: see IsBareFileName.

#include "engine/store/SettingsStore.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace vyr::menu {

struct PreferenceKey {
    const char* key;
    engine::SettingsStore::Type type; ///< Int or Float
    float defaultValue;
    float minValue, maxValue;
    const char* label; ///< how the settings page names it
    const char* page;  ///< the settings tab it is on
    /// Int keys with another accepted value outside the range ("Altitude": 100 = never chosen).
    int extraValue = -1000000;
};

class StoredPreferences {
public:
    using Reporter = std::function<void(const std::string&)>;

    /// Every preference (the mission, camera slots and paint choices excluded).
    static std::span<const PreferenceKey> Keys();
    /// The entry of `key`, or null.
    static const PreferenceKey* Find(std::string_view key);

    /// The value of a key of the table, checked (a bad value is reported, replaced by the
    /// default in the store and the default returned). An unknown key reads 0.
    static float Get(engine::SettingsStore& store, std::string_view key, const Reporter& report = {});
    /// Stores `value` under a key of the table: rounded for an int key, clamped to the range
    /// (the extra value of an int key passes). False for an unknown key or a refused value.
    static bool Set(engine::SettingsStore& store, std::string_view key, float value);
    /// Checks every key (Get on each); returns how many were replaced.
    static int CheckAll(engine::SettingsStore& store, const Reporter& report = {});

    /// The stored paint or picture choice under `key` (default `fallback`): a bare file name
    /// that exists in `folder`, else `fallback` (a name that climbs out of the folder, or a
    /// file that is gone, is reported and replaced).
    static std::string FileChoice(engine::SettingsStore& store, const std::string& key, const std::string& fallback,
                                  const std::string& folder, const Reporter& report = {});
    /// A plain file name: not empty, no separator, not "." or "..", not absolute.
    static bool IsBareFileName(std::string_view name);
};

} // namespace vyr::menu
