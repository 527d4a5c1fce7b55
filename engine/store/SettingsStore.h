#pragma once
// The key-value settings store: everything the game remembers between runs (the
// player's preferences, the last mission, camera slots, chosen paints) as int, float
// and string values under string keys, kept in one JSON file.
//
// Rules:
// - Each key holds one type. Reading it with another type returns the caller's
//   default, as a missing key does; setting it with another type replaces it.
// - Nothing is written until Save(), and Save() writes only when something changed.
//   Writes are atomic (see AtomicWrite.h): a crash never leaves a half-written file.
// - A store file that cannot be read or parsed is moved aside to
//   "<file>.corrupt-<n>", reported once, and the store starts from defaults. Single
//   entries of unsupported types are reported and skipped; the file is then copied
//   aside the same way, so that the next Save() loses nothing for good.
// - User and file errors go to the reporter and are survived; nothing throws.
// Not thread-safe: one owner, on the main thread.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class SettingsStore {
public:
    /// Receives one line of text per problem (corrupt file, refused value, failed save).
    using Reporter = std::function<void(const std::string& message)>;

    enum class Type { None, Int, Float, String };

    /// $XDG_CONFIG_HOME/vyr/settings.json, or ~/.config/vyr/settings.json.
    static std::filesystem::path DefaultPath();

    /// Opens `file` (see Open). An empty reporter prints each message on stderr.
    explicit SettingsStore(std::filesystem::path file = DefaultPath(), Reporter reporter = {});

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    SettingsStore(SettingsStore&&) = default;
    SettingsStore& operator=(SettingsStore&&) = default;

    /// Drops the current values (unsaved changes too) and loads `file`. A missing file
    /// is an empty store. Returns false when something had to be reported.
    bool Open(std::filesystem::path file);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string defaultValue = {}) const;
    /// A float or integer entry as a float (players edit these files by hand and write
    /// 2 for 2.0); empty for a missing or string entry.
    std::optional<float> GetNumber(std::string_view key) const;

    /// Setters return false when they refuse a value (reported; the old value stays):
    /// keys and strings must be valid UTF-8, floats finite.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    Type TypeOf(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes the store when it changed since the last load or save, creating the
    /// folder if needed. False (reported; still unsaved) when the write failed.
    bool Save();

    bool Dirty() const { return dirty_; }
    size_t Size() const { return values_.size(); }
    const std::filesystem::path& File() const { return file_; }

private:
    using Value = std::variant<int, float, std::string>;

    bool Store(std::string_view key, Value value);
    bool Load();
    void Report(const std::string& message) const;

    std::filesystem::path file_;
    Reporter reporter_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

} // namespace engine
