/*
 * Turns the sun's altitude and the moon's light into one matching set of sky, fog, ambient and
 * cloud colours. Smooth weights drawn from the altitude blend palettes in two stages: dusk over
 * night, then day over that result. Later colours are built from earlier ones, fog from the dome
 * and cloud shades from the sky's ambient, so those must be set first. Moonlight is added to the
 * night palettes, so it fades as twilight and day take over.
 */
#include "environment/SkyLighting.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace vyr::environment {

namespace {

using engine::Vector3;

float Smooth(float e0, float e1, float x)
{
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Vector3 Mix(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

} // namespace

SkyLighting SkyLighting::For(float a, float moonLight)
{
    // Without a usable altitude the sky falls back to plain day: at 30° twilight and day are both
    // 1 and low is 0.
    if (!std::isfinite(a)) a = 30.0f;
    moonLight = std::isfinite(moonLight) ? std::clamp(moonLight, 0.0f, 1.0f) : 0.0f;
    SkyLighting s;
    const float twilight = Smooth(-18.0f, 0.0f, a); // 0 deep night … 1 sunrise
    const float day = Smooth(-2.0f, 22.0f, a);      // 0 at the horizon … 1 high day
    const float low = 1.0f - Smooth(0.0f, 25.0f, a); // reddening near the horizon

    s.sunColor = Mix(Vector3(1.0f, 0.93f, 0.84f), Vector3(1.0f, 0.50f, 0.24f), low);
    s.sunStrength = 0.35f + 0.7f * Smooth(-3.0f, 25.0f, a);

    const Vector3 nightZenith(0.008f, 0.012f, 0.035f), duskZenith(0.12f, 0.17f, 0.36f), dayZenith(0.22f, 0.42f, 0.78f);
    const Vector3 nightHorizon(0.02f, 0.028f, 0.055f), duskHorizon(0.92f, 0.52f, 0.30f), dayHorizon(0.66f, 0.78f, 0.90f);
    const Vector3 moonTint = Vector3(0.05f, 0.06f, 0.09f) * moonLight;
    s.dome.zenith = Mix(Mix(nightZenith + moonTint, duskZenith, twilight), dayZenith, day);
    // Squaring twilight holds the orange back until the sun is near the horizon: at −9° twilight
    // is 0.5, but the dusk horizon gets a weight of 0.25.
    s.dome.horizon = Mix(Mix(nightHorizon + moonTint, duskHorizon, twilight * twilight), dayHorizon, day);
    s.dome.ground = s.dome.horizon * 0.8f;
    s.dome.sunGlow = Vector3(0.55f, 0.28f, 0.08f) * (twilight * (1.0f - day)) + Vector3(0.30f, 0.22f, 0.10f) * day;

    s.fogColor = Mix(s.dome.horizon, s.dome.zenith, 0.12f) * 0.95f;
    // Strongest round a low sun, where the dome glows too.
    s.fogSunGlow = 0.12f + 0.33f * low * twilight;
    const Vector3 dayAmbient(0.42f, 0.48f, 0.58f), duskAmbient(0.30f, 0.26f, 0.30f), nightAmbient(0.025f, 0.03f, 0.05f);
    s.ambientSky = Mix(Mix(nightAmbient + moonTint * 0.6f, duskAmbient, twilight), dayAmbient, day);
    s.ambientGround = s.ambientSky * Vector3(0.62f, 0.50f, 0.36f);
    s.stars = 1.0f - Smooth(-14.0f, -5.0f, a);

    s.cloudLit = Mix(s.ambientSky * 1.4f + Vector3(0.05f), Mix(Vector3(1.0f, 0.62f, 0.42f), Vector3(1.0f, 0.99f, 0.97f), day),
                     Smooth(-8.0f, 2.0f, a));
    s.cloudShade = Mix(s.ambientSky * 1.1f, Mix(Vector3(0.42f, 0.36f, 0.42f), Vector3(0.66f, 0.69f, 0.75f), day),
                       Smooth(-8.0f, 2.0f, a));
    return s;
}

} // namespace vyr::environment
