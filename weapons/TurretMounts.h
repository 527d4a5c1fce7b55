#pragma once
// The four mount kinds of Turret.
//
// DoubleAxisTurret: a traverse ring (`traversor`, turning about its up) carrying an
// elevation cradle (`elevator`, turning about its right; positive elevation raises the
// guns). Its lowest elevation is a curve of the traverse angle (0…360) so that the
// guns clear the fuselage and tail; before a traverse step the mount looks at the
// lowest elevation allowed where it is going, and while the guns are below it the
// traverse slows (by half the elevation rate's share of the climb still needed) and the
// guns climb at half the elevation rate, whatever the command.
//
// He111Turret: a ring (`traversor`, the special axis) carrying a swivel
// (`secondTraversor`, the basic traverse) and the elevation. The depression curve is
// indexed by the total azimuth, ring plus swivel.
//
// GimbalTurret: a ball (`rotator`) in a socket (its parent node). The largest
// deflection from the socket's forward is a curve of the deflection's direction θ
// about that forward (0 towards the socket's down, 90 towards its right, 180 up); a
// direction outside the cone points at the cone's edge on the target's side.
//
// LensGimbal: a ball mount whose front glass (`lens`, the ball's parent) rolls about
// the gun axis, turning the long side of its cone (θ = 0) toward the target.
//
// Every limit curve can be blended toward an animated variant by the turret's
// animationFactor (a canopy or hatch opened) when animatedConstrains is set.

#include "weapons/Turret.h"

#include "engine/math/Curve.h"

namespace engine {
class SceneObject;
}

namespace vyr {

class DoubleAxisTurret : public Turret {
public:
    // Template settings.
    engine::SceneObject* traversor = nullptr;
    bool limitedTraverse = false;
    engine::Vector2 traverseConstrains{-60.0f, 60.0f}; ///< min, max. unit: degrees
    float traverseRate = 30.0f;                        ///< unit: degrees/s
    engine::SceneObject* elevator = nullptr;
    float elevationRate = 30.0f;       ///< unit: degrees/s
    float elevationConstrain = 90.0f;  ///< highest elevation. unit: degrees
    engine::ResponseCurve depressionConstrain = engine::ResponseCurve::Constant(0.0f);
    engine::ResponseCurve depressionConstrainAnimated = engine::ResponseCurve::Constant(0.0f);

    // Run-time state.
    float traverseAngle = 0.0f;  ///< unit: degrees
    float elevationAngle = 0.0f; ///< unit: degrees

    /// Lowest elevation at traverse angle a (any angle: it is wrapped into 0…360). unit: degrees
    virtual float MinDepression(float a) const;
    /// 1 at or above the mount's horizontal plane, falling to 0 at 30° below it.
    float TargetAvailability(const engine::Vector3& position) const override;

    /// The angles from the nodes as authored.
    void InitializeFirstTime(VyrObject* vyrObj) override;
    /// Template fields: Turret's and the settings above.
    static void DeclareFields(engine::FieldList& f);

protected:
    void BasicAxisTarget(float dt) override;
    void BasicAxisInput(float dt) override;

    /// Clamps `angle` to traverseConstrains when the traverse is limited (and the limits
    /// differ by less than 359.5°).
    float ClampTraverse(float angle) const;
    /// The depression priority for a traverse step about to reach a lowest elevation of
    /// `required`: scales `step` and returns the climb to take this frame, or a negative
    /// value when the guns are clear.
    float DepressionPriority(float required, float& step, float dt) const;
    /// The elevation step toward targetDirection (or the priority's climb when ≥ 0), the
    /// new angle clamped to the depression at traverse angle a; `wrap` takes it modulo 360 first.
    void StepElevation(float step, float climb, float a, bool wrap);
    void ApplyTraversor(engine::SceneObject* node, float angle) const;
    void ApplyElevator() const;
    /// Elevation step toward the target direction at this frame's rate.
    float ElevationTowardsTarget(float dt) const;
};

class He111Turret : public DoubleAxisTurret {
public:
    // Template settings.
    engine::SceneObject* secondTraversor = nullptr;
    engine::Vector2 secondTraverseConstrains{-60.0f, 60.0f}; ///< unit: degrees
    float secondTraverseRate = 60.0f;                        ///< unit: degrees/s

    // Run-time state.
    float secondTraverseAngle = 0.0f; ///< unit: degrees

    /// The depression at the total azimuth: swivel plus a (the ring angle, plus a step).
    float MinDepression(float a) const override;

    void InitializeFirstTime(VyrObject* vyrObj) override;
    static void DeclareFields(engine::FieldList& f);

protected:
    void BasicAxisTarget(float dt) override;
    void BasicAxisInput(float dt) override;
    void SpecialAxisTarget(float dt) override;
    void SpecialAxisInput(float dt) override;

private:
    void StepSwivel(float step, float dt);
};

class GimbalTurret : public Turret {
public:
    // Template settings.
    engine::SceneObject* rotator = nullptr;
    float rotationSpeed = 70.0f; ///< unit: degrees/s
    engine::ResponseCurve alphaConstrains = engine::ResponseCurve::Constant(30.0f);
    engine::ResponseCurve animatedAlphaConstrains = engine::ResponseCurve::Constant(30.0f);
    bool localUp = false; ///< keep the guns' up with the socket rather than the aircraft

    // Run-time state.
    float averageAngle = 0.0f; ///< mean of the cone over 12 directions. unit: degrees

    /// Largest deflection toward direction θ (any angle). unit: degrees
    float MaxAlpha(float theta) const;
    /// 1 within 0.7 × the average cone, 0 beyond twice it.
    float TargetAvailability(const engine::Vector3& position) const override;
    /// The mean of alphaConstrains at θ = 0, 30, …, 330. unit: degrees
    float MeanAlpha() const;

    /// averageAngle.
    void InitializeFirstTime(VyrObject* vyrObj) override;
    static void DeclareFields(engine::FieldList& f);

protected:
    void BasicAxisTarget(float dt) override;
};

class LensGimbal : public GimbalTurret {
public:
    // Template settings.
    engine::SceneObject* lens = nullptr;
    float lensRotationSpeed = 60.0f; ///< unit: degrees/s

    // Run-time state.
    engine::Vector3 defaultForward{0.0f, 0.0f, 1.0f}; ///< the lens's forward in its parent's frame, at set-up
    float lensAngle = 0.0f; ///< unit: degrees

    void InitializeFirstTime(VyrObject* vyrObj) override;
    static void DeclareFields(engine::FieldList& f);

protected:
    void SpecialAxisTarget(float dt) override;
    void SpecialAxisInput(float dt) override;
};

} // namespace vyr
