#include "core/StoredNumber.h"

#include "engine/scene/Debug.h"
#include "engine/store/SettingsStore.h"

#include <algorithm>
#include <cmath>

namespace vyr {

namespace {

// The stored number, or empty (reported when the entry is there but no number).
std::optional<double> Read(const engine::SettingsStore& store, const std::string& key, double fallback,
                           const char* context)
{
    if (!store.HasKey(key)) return std::nullopt;
    if (const std::optional<float> v = store.GetNumber(key)) return double(*v);
    engine::Debug::LogError(key + " is \"" + store.GetString(key) + "\", not a number; " +
                                engine::FormatRangeNumber(fallback) + " is used",
                            context);
    return std::nullopt;
}

double Clamped(double v, double fallback, const std::string& key, const engine::FieldRange& range, const char* context)
{
    if (range.Admits(v)) return v;
    const double nearest = std::isfinite(v) ? std::clamp(v, range.min, range.max) : fallback;
    engine::Debug::LogError(key + " " + range.Explain(v) + "; " + engine::FormatRangeNumber(nearest) + " is used",
                            context);
    return nearest;
}

} // namespace

float StoredFloat(const engine::SettingsStore& store, const std::string& key, float fallback,
                  const engine::FieldRange& range, const char* context)
{
    const std::optional<double> v = Read(store, key, fallback, context);
    return v ? float(Clamped(*v, fallback, key, range, context)) : fallback;
}

int StoredInt(const engine::SettingsStore& store, const std::string& key, int fallback,
              const engine::FieldRange& range, const char* context)
{
    const std::optional<double> v = Read(store, key, fallback, context);
    if (!v) return fallback;
    double whole = *v;
    if (std::floor(whole) != whole) {
        whole = std::round(whole);
        engine::Debug::LogError(key + " is " + engine::FormatRangeNumber(*v) + ", not a whole number; " +
                                    engine::FormatRangeNumber(whole) + " is used",
                                context);
    }
    return int(Clamped(whole, fallback, key, range, context));
}

} // namespace vyr
