/*
 * Turns the state of the player's body into screen effects, with the arithmetic kept apart from
 * the showing. LateUpdate() advances an unscaled clock, reads the crew member into a BodyReadout
 * and hands it to Step(), which works out `full` or `images` according to lightWeight. Apply()
 * lays `full` over the camera's look, while Draw() paints `images` and the notice. The saved base_
 * ties this together: it is copied when the volume is found, each frame's profile is rebuilt from
 * it, and RestoreCamera() puts it back.
 */
#include "ui/hud/PostProcessFX.h"

#include "camera/PlayerCamera.h"
#include "core/Mathv.h"
#include "core/TimeManager.h"
#include "crew/CrewMember.h"
#include "player/PlayerManager.h"
#include "ui/hud/UIManager.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Painter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vyr {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

constexpr Vector4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vector4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Vector4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr float kPi = 3.14159265f;

// The clamp lets callers pass amounts beyond 0…1, such as 2 * ab, which then hold at an end
// colour.
Vector4 Lerp(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * engine::Clamp01(t); }

// Channels move separately and may arrive at different times: at 1 per second, a red of 1 takes a
// second to reach 0 and a green of 0.25 a quarter of that.
Vector4 MoveTowards(const Vector4& from, const Vector4& to, float maxDelta)
{
    Vector4 out;
    for (int i = 0; i < 4; ++i) out[i] = engine::MoveTowards(from[i], to[i], maxDelta);
    return out;
}

// Keeps a NaN out of the colour filters, where it could linger because the unconscious fade starts
// from the previous frame's value.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// The veins image: a few branching strokes growing in from the screen's border, in
// unit coordinates (0…1 both ways). Built once from a fixed hash: the same every run.
struct Veins {
    // Twelve roots of eight steps, each with a possible branch, could ask for 192 strokes, so
    // every loop and the branch test n against this capacity.
    static constexpr int kCount = 96;
    std::array<Vector2, kCount> a{}, b{};
    std::array<float, kCount> width{};

    Veins()
    {
        // The seed must not be zero, since these shifts and xors would then yield zero for good.
        uint32_t h = 0x9e3779b9u;
        auto next = [&h] {
            h ^= h << 13;
            h ^= h >> 17;
            h ^= h << 5;
            // 24 bits fit a float exactly, giving 0 to 1 with both ends included.
            return float(h & 0xffffff) / float(0xffffff);
        };
        int n = 0;
        for (int root = 0; root < 12 && n < kCount; ++root) {
            // A point on the border and a heading into the screen.
            const int side = root % 4;
            const float s = next();
            Vector2 p = side == 0 ? Vector2(s, 0.0f) : side == 1 ? Vector2(1.0f, s) : side == 2 ? Vector2(s, 1.0f) : Vector2(0.0f, s);
            Vector2 inward = Vector2(0.5f, 0.5f) - p;
            float heading = std::atan2(inward.y, inward.x);
            float w = 1.0f;
            for (int step = 0; step < 8 && n < kCount; ++step) {
                heading += (next() - 0.5f) * 0.9f;
                const float len = 0.025f + 0.03f * next();
                const Vector2 q = p + Vector2(std::cos(heading), std::sin(heading)) * len;
                a[n] = p;
                b[n] = q;
                width[n] = w;
                ++n;
                // A side branch now and then.
                if (next() < 0.35f && n < kCount) {
                    const float bh = heading + (next() < 0.5f ? 0.8f : -0.8f);
                    a[n] = q;
                    b[n] = q + Vector2(std::cos(bh), std::sin(bh)) * len * 0.7f;
                    width[n] = w * 0.6f;
                    ++n;
                }
                p = q;
                // The eighth stroke of a root is about a quarter as wide as the first (0.82 to the
                // seventh power).
                w *= 0.82f;
            }
        }
        count = n;
    }
    int count = 0;
};

const Veins& SharedVeins()
{
    static const Veins veins;
    return veins;
}

} // namespace

BodyReadout BodyReadout::Of(const CrewMember& crew)
{
    BodyReadout r;
    const HumanBody& body = crew.humanBody;
    r.blood = body.Blood();
    r.stamina = body.Stamina();
    r.integrity = engine::Clamp01(crew.Integrity());
    r.pain = body.Pain();
    r.sickness = body.Sickness();
    r.unconscious = body.Gloc();
    r.killed = crew.ripped;
    return r;
}

void PostProcessFX::ClearEffects()
{
    // Also drops a fade in progress: after a pause, an unconscious player's screen darkens again
    // from the start.
    blackout = 0.0f;
    full = Full{};
    images = Images{};
    kiaShown = false;
}

void PostProcessFX::Step(const BodyReadout& body, float t, float dt)
{
    // Exhaustion scales the effect of blood: 0.8 with stamina 0.25 gives 0.6, while full stamina
    // gives 0 whatever the blood value.
    const float b = engine::Clamp(Finite(body.blood, 0.0f) * (1.0f - engine::Clamp01(Finite(body.stamina, 1.0f))), -1.0f, 1.0f);
    const float integrity = engine::Clamp01(Finite(body.integrity, 1.0f));
    const float pain = engine::Clamp01(Finite(body.pain, 0.0f));
    const float sickness = engine::Clamp01(Finite(body.sickness, 0.0f));
    const float ab = std::fabs(b);
    dt = std::max(0.0f, Finite(dt, 0.0f));
    t = Finite(t, 0.0f);
    blackout = b;

    const float hurt = 1.0f - integrity;
    // Squared so that light wounds barely show: integrity 0.5 gives 0.35 * 0.25 = 0.0875.
    images.veinsAlpha = veinsTransparencyMax * hurt * hurt;
    kiaShown = body.killed;

    if (!lightWeight) {
        const Vector4 toward = b > 0.0f ? kBlack : kRed;
        // The inner blend reaches black or red at ab = 0.5; the outer one moves from the wound
        // colour to that result. Unhurt at b = 0.25, the inner blend is mid grey and the final
        // channels are 0.875.
        const Vector4 vignette = Lerp(Lerp(damageVignette, kWhite, integrity), Lerp(kWhite, toward, 2.0f * ab), ab);
        full.vignetteColor = Vector3(vignette);
        full.vignetteIntensity = std::max(ab, hurt * damageVignetteIntensity);

        if (body.unconscious) {
            // Starts from the filter of the previous frame, so `full` must not be reset before
            // this point. From white, black is reached in one second.
            full.colorFilter = MoveTowards(full.colorFilter, kBlack, dt);
        } else {
            const Vector4 shift = b > 0.0f ? blackoutFilter : redoutFilter;
            // Blackout builds slowly and redout quickly: at 0.5 the amounts are 0.25 and 1.
            // Blending by ab again softens both, so an unhurt blackout of 0.5 leaves the filter at
            // 0.9125.
            const float amount = b > 0.0f ? b * b : -2.0f * b;
            full.colorFilter = Lerp(Lerp(damageFilter, kWhite, integrity), Lerp(kWhite, shift, amount), ab);
        }

        // b * ab keeps the sign of b, so redout offsets the grey of wounds: hurt 1 with b = -0.5
        // gives 0.25, a saturation of -25.
        const float grey = -100.0f * engine::Clamp01(hurt * 0.5f + b * ab);
        // Sickness pulls toward -50 but never brightens a greyer picture: from -20, sickness 0.5
        // gives -35, while -80 stays -80.
        full.saturation = engine::Lerp(grey, std::min(grey, -50.0f), sickness);
        full.aberration = pain;
        full.lens = engine::Clamp(-0.3f * pain, -0.5f, 0.0f) + engine::Lerp(0.0f, -0.3f, sickness);
        // The two axes have periods of about 6.3 s and 8 s, so the centre wanders instead of
        // circling. Sickness 1 moves it by up to 0.1.
        full.lensCenter = Vector2(0.5f) + Vector2(std::sin(t), std::cos(kPi * t / 4.0f)) * (0.1f * sickness);
        images = Images{.veinsAlpha = images.veinsAlpha};
        return;
    }

    full = Full{};
    const float alpha = std::max(ab, hurt * damageVignetteIntensityLW);
    if (body.unconscious) {
        // Alpha climbs with the colour change, so a transparent filter becomes opaque black in one
        // second.
        images.filter = MoveTowards(images.filter, kBlack, dt);
        images.vignette.a = 0.0f;
    } else {
        // Serves both directions: a positive b makes the amount negative, which clamps to plain
        // black, and full dark red is reached at b = -1/3.
        const Vector4 red = Lerp(kBlack, kRed * 0.65f, -3.0f * b);
        Vector4 tint = Lerp(damageFilterLW, red, ab);
        // Replaces the blended alpha, so the strength comes from the stronger of g and wounds and
        // not from the colour constants.
        tint.a = alpha;
        const Vector4 sick{0.4f, 0.4f, 0.4f, sickness * 0.5f};
        images.filter = Mathv::CombineColors(tint, sick);
        Vector4 edge = Lerp(damageVignetteLW, red, ab);
        edge.a = alpha;
        images.vignette = edge;
    }
    images.wobble = Vector3(4.0f * std::sin(t), 4.0f * std::cos(kPi * t / 4.0f), 5.0f * std::sin(1.414213f * t + 1.0f)) * sickness;
}

void PostProcessFX::Apply(const engine::PostProcessProfile& base, engine::PostProcessProfile& out) const
{
    out = base;
    // The vignette grows from the camera's own: its colour shifts to the effect's as the
    // effect outgrows the base, so that the two meet without a jump.
    const float own = base.vignette.intensity;
    const float effect = full.vignetteIntensity;
    out.vignette.intensity = std::max(own, effect);
    if (out.vignette.intensity > 0.0f) {
        // With a base of 0.2 and an effect of 0.1, the intensity stays 0.2 and the colour goes
        // halfway; from an effect of 0.2 up, the colour is wholly the effect's. The test above
        // avoids dividing by zero.
        const float share = effect / out.vignette.intensity;
        out.vignette.color = base.vignette.color + (full.vignetteColor - base.vignette.color) * share;
    }
    // Multiplying makes a white effect filter neutral and keeps the scene's own tint.
    for (int i = 0; i < 4; ++i) out.colorAdjustments.colorFilter[i] = base.colorAdjustments.colorFilter[i] * full.colorFilter[i];
    out.colorAdjustments.saturation = std::max(-100.0f, base.colorAdjustments.saturation + full.saturation);
    out.chromaticAberration.intensity = std::max(base.chromaticAberration.intensity, full.aberration);
    out.lensDistortion.intensity = base.lensDistortion.intensity + full.lens;
    if (full.lens != 0.0f) out.lensDistortion.center = full.lensCenter;
}

engine::PostProcessVolume* PostProcessFX::Volume()
{
    if (engine::PostProcessVolume* v = volume_.Get()) return v;
    engine::Transform* cam = PlayerCamera::CamTr();
    engine::PostProcessVolume* v = cam ? cam->Object().GetComponent<engine::PostProcessVolume>() : nullptr;
    if (v) {
        volume_ = v;
        // Copied before Apply() first writes to the volume. Copying it again later would take the
        // effects into the base, and they would pile up frame by frame.
        base_ = v->profile;
    }
    return v;
}

void PostProcessFX::RestoreCamera()
{
    if (engine::PostProcessVolume* v = volume_.Get()) v->profile = base_;
    // Resets the rotation only if this element turned the camera.
    if (wobbling_)
        if (engine::Transform* cam = PlayerCamera::CamTr()) cam->SetLocalRotation(engine::kIdentityRotation);
    wobbling_ = false;
}

void PostProcessFX::Start()
{
    lightWeight = engine::QualitySettings::GetQualityLevel() < 2;
    ClearEffects();
}

void PostProcessFX::LateUpdate()
{
    const engine::Time& time = GetScene().GetTime();
    // Unscaled, so slow motion does not slow the wandering, and advanced even on frames that show
    // nothing.
    clock_ += time.unscaledDeltaTime;
    const CrewMember* crew = PlayerManager::Crew();
    const int view = PlayerCamera::viewMode;
    if (!crew || TimeManager::paused || (view != 0 && view != 1)) {
        ClearEffects();
        RestoreCamera();
        return;
    }
    Step(BodyReadout::Of(*crew), clock_, time.unscaledDeltaTime);
    // Volume() has to run before base_ is used, since it is what fills it.
    if (engine::PostProcessVolume* v = Volume()) {
        if (lightWeight) v->profile = base_;
        else Apply(base_, v->profile);
    }
    if (lightWeight && engine::SqrMagnitude(images.wobble) > 0.0f) {
        if (engine::Transform* cam = PlayerCamera::CamTr()) {
            cam->SetLocalRotation(engine::Euler(images.wobble));
            wobbling_ = true;
        }
    } else if (wobbling_) {
        // Runs once when the wobble ends, because RestoreCamera() clears the flag.
        RestoreCamera();
    }
}

void PostProcessFX::OnDisable()
{
    ClearEffects();
    RestoreCamera();
}

void PostProcessFX::Draw(const engine::WidgetDrawContext& context)
{
    const engine::Painter paint(context);
    const engine::Rect screen = context.rect;
    const Vector2 origin = screen.min, size = screen.Size();
    if (lightWeight) {
        if (images.filter.a > 0.0f) paint.FilledRect(screen, images.filter);
        // The vignette image: bands toward the border, each a little more opaque.
        if (images.vignette.a > 0.0f) {
            constexpr int kBands = 10;
            // The bands together cover 22% of the shorter side: on a height of 1080, ten bands of
            // 23.76 pixels.
            const float step = 0.22f * std::min(size.x, size.y) / kBands;
            for (int i = 0; i < kBands; ++i) {
                Vector4 c = images.vignette;
                // Falls from 0.35 of the vignette's alpha at the border to 0.035 in the innermost
                // band.
                c.a = images.vignette.a * (1.0f - float(i) / kBands) * 0.35f;
                const Vector2 lo = screen.min + Vector2(float(i) * step), hi = screen.max - Vector2(float(i) * step);
                paint.FilledRect({lo, {hi.x, lo.y + step}}, c);
                paint.FilledRect({{lo.x, hi.y - step}, hi}, c);
                // The side strips stop short of the top and bottom ones; overlapping translucent
                // corners would look darker.
                paint.FilledRect({{lo.x, lo.y + step}, {lo.x + step, hi.y - step}}, c);
                paint.FilledRect({{hi.x - step, lo.y + step}, {hi.x, hi.y - step}}, c);
            }
        }
        if (images.veinsAlpha > 0.0f) {
            const Veins& veins = SharedVeins();
            const Vector4 ink{0.45f, 0.02f, 0.02f, images.veinsAlpha};
            // Unit coordinates are stretched to the screen's size, and thin strokes keep a width
            // of at least 1.
            for (int i = 0; i < veins.count; ++i)
                paint.Line(origin + veins.a[i] * size, origin + veins.b[i] * size, ink, std::max(1.0f, 6.0f * context.scale * veins.width[i]));
        }
    }
    // Outside the light-weight branch and drawn last, so the notice appears in both modes and on
    // top of the images.
    if (kiaShown) {
        const Vector2 centre = origin + size * 0.5f;
        paint.CenteredText(centre, kKiaText, 72.0f * context.scale, Vector4(0.85f, 0.1f, 0.1f, 1.0f));
    }
}

} // namespace vyr
