#include "core/Features.h"

#include "engine/math/Vector.h"
#include "engine/scene/Debug.h"
#include "engine/store/SettingsStore.h"

namespace vyr {

namespace {
engine::SettingsStore* store = nullptr;
engine::Vector2 screenSize{1280.0f, 720.0f};
} // namespace

void Features::SetStore(engine::SettingsStore* settings) { store = settings; }

engine::SettingsStore* Features::Store() { return store; }

void Features::SetVector3Setting(const std::string& key, const engine::Vector3& value)
{
    if (!engine::IsFinite(value)) {
        engine::Debug::LogError("setting \"" + key + "\" refused: the vector is not finite");
        return;
    }
    if (!store) {
        engine::Debug::LogError("setting \"" + key + "\" not kept: no settings store");
        return;
    }
    store->SetFloat(key + "X", value.x);
    store->SetFloat(key + "Y", value.y);
    store->SetFloat(key + "Z", value.z);
}

engine::Vector3 Features::GetVector3Setting(const std::string& key, const engine::Vector3& defaultValue)
{
    if (!store) return defaultValue;
    // A hand-edited whole number (2 for 2.0) reads as the number it is.
    return {store->GetNumber(key + "X").value_or(defaultValue.x), store->GetNumber(key + "Y").value_or(defaultValue.y),
            store->GetNumber(key + "Z").value_or(defaultValue.z)};
}

engine::Vector2 Features::ScreenSize() { return screenSize; }

void Features::SetScreenSize(const engine::Vector2& pixels)
{
    if (!(pixels.x > 0.0f && pixels.y > 0.0f && engine::IsFinite(pixels))) {
        engine::Debug::LogError("screen size refused: width and height must be finite and positive");
        return;
    }
    screenSize = pixels;
}

} // namespace vyr
