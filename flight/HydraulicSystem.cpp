#include "flight/HydraulicSystem.h"

#include "core/VyrModule.h"

#include "engine/math/Scalar.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace vyr {

namespace {

constexpr float kDefaultTravelTime = 3.0f;

// Content may give 0 or a negative time: the system would divide by it every frame.
void CheckTravelTime(float& seconds, const char* field, const std::string& context)
{
    if (std::isfinite(seconds) && seconds > 0.0f) return;
    engine::Debug::LogError(std::string("HydraulicSystem: ") + field + " must be a positive number of seconds; " +
                                std::to_string(int(kDefaultTravelTime)) + " s used",
                            context);
    seconds = kDefaultTravelTime;
}

} // namespace

void HydraulicSystem::Set() { Set(stateInput == 0.0f ? 1.0f : 0.0f); }

void HydraulicSystem::Set(bool s) { Set(s ? 1.0f : 0.0f); }

void HydraulicSystem::Set(float input)
{
    if (std::isnan(input)) return; // a broken device must not command a NaN state
    stateInput = engine::Clamp01(input);
}

std::string HydraulicSystem::GetLog(const std::string& hydraulicsName, const std::string& deploying,
                                    const std::string& retracting, const std::string& damaged) const
{
    if (disabled) return hydraulicsName + " " + damaged;
    if (binary) return hydraulicsName + " : " + (stateInput == 1.0f ? deploying : retracting);
    return hydraulicsName + " : " + std::to_string(std::lround(state * 100.0f)) + " %";
}

void HydraulicSystem::SetDirection(float speed)
{
    if (speed == -1.0f) stateInput = 0.0f;
    else if (speed == 1.0f) stateInput = 1.0f;
    else if (speed == 0.0f && !binary) stateInput = state;
}

void HydraulicSystem::SetInstant(bool lowered) { SetInstant(lowered ? 1.0f : 0.0f); }

void HydraulicSystem::SetInstant(float input)
{
    if (std::isnan(input)) return;
    const float s = engine::Clamp01(input);
    stateInput = previousState = state = s;
    WriteAnimation();
}

bool HydraulicSystem::IsEssentialPart(const engine::SceneObject& object) const
{
    for (const engine::Ref<VyrModule>& p : essential_)
        if (const VyrModule* m = p.Get(); m && &m->Object() == &object) return true;
    return false;
}

void HydraulicSystem::SetReferences(VyrObject* vyrObj)
{
    VyrComponent::SetReferences(vyrObj);
    anim = Object().GetComponentInParent<AnimationController>();
}

void HydraulicSystem::InitializeFirstTime(VyrObject* vyrObj)
{
    VyrComponent::InitializeFirstTime(vyrObj);
    CheckTravelTime(loweringTime, "loweringTime", Name());
    CheckTravelTime(retractingTime, "retractingTime", Name());
    essential_.clear();
    for (VyrModule* m : essentialParts)
        if (m) essential_.emplace_back(m);
    hasEssentialParts_ = !essential_.empty();
    if (!clip.empty() && createSound) vyrAudio = createSound(*this);
    SetInstant(defaultState);
}

bool HydraulicSystem::EssentialPartWorks(const engine::Ref<VyrModule>& part) const
{
    const VyrModule* m = part.Get();
    // A part torn off flies on as debris with air data of its own.
    return m && m->data == data && !m->ripped;
}

void HydraulicSystem::UpdateDisabled()
{
    if (!hasEssentialParts_) {
        disabled = false;
        return;
    }
    bool any = false;
    for (const engine::Ref<VyrModule>& p : essential_) any |= EssentialPartWorks(p);
    disabled = !any;
}

void HydraulicSystem::WriteAnimation()
{
    if (anim && !animParameter.empty()) anim->SetFloat(animParameter, state);
}

void HydraulicSystem::Update()
{
    const float dt = GetScene().GetTime().deltaTime;
    UpdateDisabled();
    animating = state != stateInput && !disabled;
    const bool movingDown = stateInput < state;
    bool reachedEnd = false;
    if (animating) {
        const float rate = movingDown ? 1.0f / retractingTime : 1.0f / loweringTime;
        state = engine::MoveTowards(state, stateInput, dt * rate);
        reachedEnd = state == 1.0f || state == 0.0f;
        if (state != previousState) {
            WriteAnimation();
            previousState = state;
        }
    }
    UpdateSound(dt, movingDown, reachedEnd);
}

void HydraulicSystem::UpdateSound(float dt, bool movingDown, bool reachedEnd)
{
    SoundEmitter* s = vyrAudio.get();
    if (!s || !s->Enabled()) return;
    const bool shouldPlay = animating && !(extendOnly && movingDown);
    if (shouldPlay && !s->IsPlaying()) s->Play();
    soundVolume_ = engine::MoveTowards(soundVolume_, shouldPlay ? volume : 0.0f, soundFadeRate * dt);
    s->SetVolume(soundVolume_);
    // Stopped only once faded out, so the actuator never cuts off with a click.
    if (!shouldPlay && soundVolume_ == 0.0f && s->IsPlaying()) s->Stop();
    if (reachedEnd) {
        const std::string& lock = state == 1.0f ? extendedLockClip : retractedLockClip;
        if (!lock.empty()) s->PlayOnce(lock);
    }
}

void HydraulicSystem::DeclareFields(engine::FieldList& f)
{
    VyrComponent::DeclareFields(f);
    f.Add("animParameter", &HydraulicSystem::animParameter);
    f.Add("binary", &HydraulicSystem::binary);
    f.Add("loweringTime", &HydraulicSystem::loweringTime, engine::FieldRange::Positive(600));
    f.Add("retractingTime", &HydraulicSystem::retractingTime, engine::FieldRange::Positive(600));
    f.Add("defaultState", &HydraulicSystem::defaultState, engine::FieldRange::Fraction());
    f.Add("essentialParts", &HydraulicSystem::essentialParts, engine::FieldRange::Count(64));
    f.Add("clip", &HydraulicSystem::clip);
    f.Add("extendedLockClip", &HydraulicSystem::extendedLockClip);
    f.Add("retractedLockClip", &HydraulicSystem::retractedLockClip);
    f.Add("extendOnly", &HydraulicSystem::extendOnly);
    f.Add("volume", &HydraulicSystem::volume, engine::FieldRange::Fraction());
    f.Add("pitch", &HydraulicSystem::pitch, engine::FieldRange::Positive(10));
}

} // namespace vyr
