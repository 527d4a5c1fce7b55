#pragma once
// HumanBody: a crew member's body under g-load — stamina, blood shift, loss of
// consciousness (gloc), air sickness and pain. One per crew member, owned by it,
// advanced each frame by ApplyForces with the load factor its object feels.
//
// Stamina is a reservoir in g·s: loads above `sustain` (4.7 g) drain it, loads
// below refill it at twice the margin; negative loads count 1/2.3 as much, so that
// −2.3 g is the negative limit. Two seconds at empty stamina black the crew
// member out; the buffer then drains at 1/3 per second once stamina is back above
// 0. Stamina is kept in [0, maxStamina]: its readers (the artificial pilot's pull
// limit, the screen effects) take Stamina() as 0…1, and a long pull must not run
// up a debt that delays the recovery without end.
//
// Read-outs are ratios: Stamina() 1 fresh … 0 exhausted, Blood() −1…1, Sickness()
// and Pain() 0…1 (0 for a dead crew member).

namespace vyr {

class CrewMember;

class HumanBody {
public:
    static constexpr float maxStamina = 15.0f;          ///< unit: g·s
    static constexpr float sustain = 4.7f;              ///< load tolerated without draining. unit: g
    static constexpr float staminaRegenFactor = 2.0f;   ///< recovery runs at twice the margin
    static constexpr float invertNegSustain = -0.43478262f; ///< −1/2.3
    static constexpr float bloodSustain = 3.0f;         ///< blood shift relaxes at this rate. unit: 1/s
    static constexpr float bloodMax = 3.0f;
    static constexpr float bufferMax = 2.0f;            ///< at empty stamina before gloc. unit: s
    static constexpr float invertGlocTime = 1.0f / 3.0f; ///< buffer recovery rate factor
    static constexpr float gSwitchSustain = 0.2f;       ///< sickness decay. unit: 1/s
    static constexpr float sicknessTrigger = 4.0f;
    static constexpr float painRecoveryRate = 0.07f;    ///< unit: 1/s
    static constexpr float weight = 70.0f;              ///< unit: kg

    float invertMaxStamina = 1.0f / maxStamina;
    float invertBloodMax = 1.0f / bloodMax;
    float blood = 0.0f;      ///< blood shift, −3…3 (positive: towards the feet)
    float stamina = maxStamina; ///< unit: g·s, 0…maxStamina
    float buffer = 0.0f;     ///< s spent at empty stamina, 0…bufferMax
    bool gloc = false;       ///< unconscious
    float sickness = 0.0f;   ///< count of recent swings between high and negative g
    bool sick = false;
    float sicknessFeeling = 0.0f; ///< 0…1
    bool previousG = true;   ///< the last swing counted went positive
    float pain = 0.0f;       ///< 0…1
    const CrewMember* crew = nullptr; ///< the owner (its integrity mutes Sickness and Pain)

    HumanBody() = default;
    explicit HumanBody(const CrewMember* owner) : crew(owner) {}

    /// Advances the body by dt s under a load factor of g (along the object's up).
    /// A non-finite g or dt is ignored.
    void ApplyForces(float g, float dt);

    /// kg.
    static float Weight() { return weight; }
    /// stamina / 15: 1 fresh, 0 exhausted.
    float Stamina() const { return stamina * invertMaxStamina; }
    /// blood / 3, −1…1.
    float Blood() const { return blood * invertBloodMax; }
    bool Gloc() const { return gloc; }
    /// sicknessFeeling, or 0 while the owner's integrity is 0 or less.
    float Sickness() const;
    /// pain, or 0 while the owner's integrity is 0 or less.
    float Pain() const;
};

} // namespace vyr
