#pragma once
// Numbers from the settings store as the player means them: the store keeps integers
// and floats apart, but a hand-edited file says 1500 for 1500.0 and 2.0 for 2, and the
// game must not read either as missing. A value of the wrong kind (a string, a
// fraction where a count belongs) or outside its range is reported by key on the
// developer log; the default, or the nearest value in range, is used.

#include "engine/assets/FieldRange.h"

#include <string>

namespace engine {
class SettingsStore;
}

namespace vyr {

/// The number under `key`, clamped into `range`; `fallback` when it is missing or not
/// a number. `context` names the reader on the log.
float StoredFloat(const engine::SettingsStore& store, const std::string& key, float fallback,
                  const engine::FieldRange& range, const char* context);
/// As StoredFloat, for a whole number: a fraction is reported and rounded.
int StoredInt(const engine::SettingsStore& store, const std::string& key, int fallback,
              const engine::FieldRange& range, const char* context);

} // namespace vyr
