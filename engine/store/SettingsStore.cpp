#include "engine/store/SettingsStore.h"

#include "engine/store/AtomicWrite.h"
#include "engine/store/UserFolders.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The JSON writer throws on invalid UTF-8, so it is refused when set rather than
// discovered at save time. Overlong forms and surrogates are invalid too.
bool IsValidUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        uint32_t code;
        if ((c & 0xE0) == 0xC0) { length = 2; code = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { length = 3; code = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { length = 4; code = c & 0x07; }
        else return false;
        if (i + length > s.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool ReadWholeFile(const fs::path& file, std::string& text, std::string& problem)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = std::string("cannot be opened (") + std::strerror(errno) + ")";
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        problem = "cannot be read";
        return false;
    }
    text = std::move(buffer).str();
    return true;
}

// "<file>.corrupt-<n>" with the smallest n not in use, so earlier backups survive.
fs::path FreeBackupName(const fs::path& file)
{
    fs::path candidate;
    for (int n = 1; n <= 100000; ++n) {
        candidate = file.string() + ".corrupt-" + std::to_string(n);
        std::error_code ec;
        if (fs::symlink_status(candidate, ec).type() == fs::file_type::not_found) break;
    }
    return candidate;
}

std::string Quoted(std::string_view s)
{
    std::string quoted;
    quoted.reserve(s.size() + 2);
    quoted.append(1, '"').append(s).append(1, '"');
    return quoted;
}

} // namespace

fs::path SettingsStore::DefaultPath()
{
    return ConfigHome() / "vyr" / "settings.json";
}

SettingsStore::SettingsStore(fs::path file, Reporter reporter)
    : reporter_(std::move(reporter))
{
    Open(std::move(file));
}

bool SettingsStore::Open(fs::path file)
{
    file_ = std::move(file);
    values_.clear();
    dirty_ = false;
    return Load();
}

bool SettingsStore::Load()
{
    std::error_code ec;
    fs::file_status status = fs::status(file_, ec);
    if (status.type() == fs::file_type::not_found) return true; // first run
    if (ec) {
        Report("settings file " + file_.string() + " cannot be checked (" + ec.message() +
               "); starting from defaults");
        return false;
    }

    std::string text;
    std::string problem;
    nlohmann::json root;
    if (!fs::is_regular_file(status)) {
        problem = "is not a regular file";
    } else if (ReadWholeFile(file_, text, problem)) {
        try {
            root = nlohmann::json::parse(text);
            if (!root.is_object())
                problem = std::string("has a top-level ") + root.type_name() + " instead of an object";
        } catch (const nlohmann::json::exception& e) {
            problem = std::string("is not valid JSON (") + e.what() + ")";
        }
    }

    if (!problem.empty()) {
        // Behind a symbolic link, the file it names is moved aside: the link stays.
        std::string linkError;
        fs::path broken = WriteTarget(file_, linkError);
        if (broken.empty()) broken = file_;
        fs::path backup = FreeBackupName(broken);
        fs::rename(broken, backup, ec);
        std::string kept = ec ? "could not move it aside (" + ec.message() +
                                    "), it will be replaced at the next save"
                              : "moved it to " + backup.string();
        Report("settings file " + file_.string() + " " + problem + "; " + kept +
               " and started from defaults");
        return false;
    }

    std::vector<std::string> skipped;
    for (const auto& [key, value] : root.items()) {
        switch (value.type()) {
        case nlohmann::json::value_t::number_integer: {
            auto v = value.get<int64_t>();
            if (v >= INT_MIN && v <= INT_MAX) values_.emplace(key, static_cast<int>(v));
            else skipped.push_back(Quoted(key) + ": integer out of range");
            break;
        }
        case nlohmann::json::value_t::number_unsigned: {
            auto v = value.get<uint64_t>();
            if (v <= static_cast<uint64_t>(INT_MAX)) values_.emplace(key, static_cast<int>(v));
            else skipped.push_back(Quoted(key) + ": integer out of range");
            break;
        }
        case nlohmann::json::value_t::number_float: {
            double v = value.get<double>();
            if (std::abs(v) <= FLT_MAX) values_.emplace(key, static_cast<float>(v));
            else skipped.push_back(Quoted(key) + ": number out of float range");
            break;
        }
        case nlohmann::json::value_t::string:
            values_.emplace(key, value.get<std::string>());
            break;
        default:
            skipped.push_back(Quoted(key) + ": unsupported type " + value.type_name());
            break;
        }
    }
    if (skipped.empty()) return true;

    std::string list;
    for (const auto& s : skipped) list += (list.empty() ? "" : "; ") + s;
    fs::path backup = FreeBackupName(file_);
    fs::copy_file(file_, backup, ec);
    std::string kept = ec ? "could not copy the file aside (" + ec.message() + ")"
                          : "kept a copy at " + backup.string();
    Report("settings file " + file_.string() + ": skipped " + std::to_string(skipped.size()) +
           (skipped.size() == 1 ? " entry (" : " entries (") + list + "); " + kept);
    return false;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const
{
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const
{
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::optional<float> SettingsStore::GetNumber(std::string_view key) const
{
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    if (const int* i = std::get_if<int>(&it->second)) return float(*i);
    return std::nullopt;
}

std::string SettingsStore::GetString(std::string_view key, std::string defaultValue) const
{
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

bool SettingsStore::SetInt(std::string_view key, int value)
{
    return Store(key, value);
}

bool SettingsStore::SetFloat(std::string_view key, float value)
{
    if (!std::isfinite(value)) {
        Report("settings: refused a non-finite value for " + Quoted(key));
        return false;
    }
    return Store(key, value);
}

bool SettingsStore::SetString(std::string_view key, std::string_view value)
{
    if (!IsValidUtf8(value)) {
        Report("settings: refused a string that is not valid UTF-8 for " + Quoted(key));
        return false;
    }
    return Store(key, std::string(value));
}

bool SettingsStore::Store(std::string_view key, Value value)
{
    if (!IsValidUtf8(key)) {
        Report("settings: refused a key that is not valid UTF-8");
        return false;
    }
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
        dirty_ = true;
    } else if (it->second != value) {
        it->second = std::move(value);
        dirty_ = true;
    }
    return true;
}

bool SettingsStore::HasKey(std::string_view key) const
{
    return values_.find(key) != values_.end();
}

SettingsStore::Type SettingsStore::TypeOf(std::string_view key) const
{
    auto it = values_.find(key);
    if (it == values_.end()) return Type::None;
    static constexpr Type byIndex[] = {Type::Int, Type::Float, Type::String};
    return byIndex[it->second.index()];
}

void SettingsStore::DeleteKey(std::string_view key)
{
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void SettingsStore::DeleteAll()
{
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool SettingsStore::Save()
{
    if (!dirty_) return true;

    nlohmann::json root = nlohmann::json::object();
    // Named variables, not structured bindings: clang 14 cannot capture those in a lambda.
    for (const auto& entry : values_) {
        const std::string& key = entry.first;
        const auto& value = entry.second;
        // A float goes out as its exact double, so it reads back bit for bit; the
        // writer marks integral doubles with ".0", which keeps them floats.
        std::visit([&root, &key](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float>) root[key] = static_cast<double>(v);
            else root[key] = v;
        }, value);
    }
    std::string text = root.dump(2) + "\n";

    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    std::string error;
    if (ec) {
        error = "cannot create folder " + file_.parent_path().string() + ": " + ec.message();
    } else if (WriteFileAtomically(file_, text, error)) {
        dirty_ = false;
        return true;
    }
    Report("settings: could not save " + file_.string() + " (" + error + ")");
    return false;
}

void SettingsStore::Report(const std::string& message) const
{
    if (reporter_) reporter_(message);
    else std::cerr << "vyr: " << message << "\n";
}

} // namespace engine
