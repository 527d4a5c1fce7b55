#pragma once
// GunSynth: a gun's sounds made from its rate of fire and calibre. Each shot is a
// short transient: the muzzle report (a noise burst whose centre falls and whose
// length grows with the calibre) over a low blast; inside the aircraft the report
// comes through muffled and the mechanism's clatter (the bolt going back and
// slamming forward, twice a cycle) is on top. A loop for n guns fires n guns at
// the same rate, out of step with each other, over a whole number of shot periods
// (60 / rate of fire), so that it can start at any whole period and loop without a
// seam. The tails are the last shot ringing out.

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vyr {

/// A set of clips recorded (here: generated) for `amount` guns firing together.
struct GunAudioSample {
    engine::ClipRef autoOut, autoIn; ///< looped automatic fire, outside and inside
    engine::ClipRef endOut, endIn;   ///< tails
    int amount = 1;                  ///< guns firing together in the loops
};

struct GunSoundInput {
    float fireRate = 600.0f; ///< rounds per minute
    float caliber = 7.62f;   ///< mm
    uint64_t seed = 1;
};

class GunSynth {
public:
    /// The guns-together counts the samples of one gun model are made for.
    static constexpr int kAmounts[] = {1, 2, 4, 8};

    static GunAudioSample Render(const GunSoundInput& in, int amount, const std::string& name);
    /// s: one shot period.
    static float Period(float fireRate) { return 60.0f / std::max(fireRate, 1.0f); }
};

} // namespace vyr
