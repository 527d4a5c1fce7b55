#include "crew/HumanBody.h"

#include "crew/CrewMember.h"
#include "engine/math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace vyr {

void HumanBody::ApplyForces(float g, float dt)
{
    if (!std::isfinite(g) || !std::isfinite(dt)) return;

    // Negative loads are scaled so that −2.3 g costs what +4.7 g does.
    const float margin = g > 0.0f ? sustain - g : sustain - g * sustain * invertNegSustain;
    const float change = margin > 0.0f ? staminaRegenFactor * margin : margin;
    stamina = std::clamp(stamina + change * dt, 0.0f, maxStamina);

    if (stamina <= 0.0f) {
        buffer = engine::MoveTowards(buffer, bufferMax, dt);
        if (buffer == bufferMax) gloc = true;
    } else {
        buffer = engine::MoveTowards(buffer, 0.0f, bufferMax * invertGlocTime * dt);
        if (buffer == 0.0f) gloc = false;
    }

    blood += (g - 1.0f) * dt;
    blood = engine::MoveTowards(blood, 0.0f, bloodSustain * dt);
    blood = std::clamp(blood, -bloodMax, bloodMax);

    // Every swing from above 2.5 g to negative g, or back, counts once.
    if ((previousG && g < 0.0f) || (!previousG && g > 2.5f)) {
        sickness += 1.0f;
        previousG = !previousG;
    }
    sickness = engine::MoveTowards(sickness, 0.0f, gSwitchSustain * dt);
    if (sickness > sicknessTrigger) sick = true;
    float feelingTarget = 0.0f;
    if (sickness == 0.0f && sick)
        sick = false;
    else
        feelingTarget = sick ? 1.0f : 0.0f;
    sicknessFeeling = engine::MoveTowards(sicknessFeeling, feelingTarget, dt / 5.0f);

    const float painTarget = (1.0f - stamina / maxStamina) * engine::Clamp01(-1.5f * blood / bloodMax);
    pain = engine::MoveTowards(pain, painTarget, painTarget > pain ? 2.0f * dt : painRecoveryRate * dt);
}

float HumanBody::Sickness() const
{
    if (crew && crew->Integrity() <= 0.0f) return 0.0f;
    return sicknessFeeling;
}

float HumanBody::Pain() const
{
    if (crew && crew->Integrity() <= 0.0f) return 0.0f;
    return pain;
}

} // namespace vyr
