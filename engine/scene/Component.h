#pragma once
// Base of every behaviour attached to a scene object. The scene calls the hooks
// in this order: Awake (once, when the object is first active), OnEnable, Start
// (once, before the component's first step or frame), then each fixed step
// FixedUpdate followed by the contact callbacks, each frame Update and then
// LateUpdate, and OnDisable / OnDestroy at the end. A hook that a class does not
// override costs nothing per step: the scene only lists the overridden ones.

#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>

namespace engine {

class Collider;
struct Collision;
class Routine;
class Scene;
class SceneObject;
class Transform;

class Component {
public:
    /// Bits of the per-step hooks a class overrides, computed when it is added.
    enum Hook : uint32_t {
        kFixedUpdate = 1u << 0,
        kUpdate = 1u << 1,
        kLateUpdate = 1u << 2,
    };

    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;
    bool Destroyed() const { return destroyed_; }

    /// Class name as registered for templates ("" for unregistered classes).
    const std::string& TypeName() const;

    /// Runs a timed multi-frame routine owned by this component; it stops when the
    /// component is destroyed or its object deactivated.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    const AliveToken& Alive() const { return alive_; }

    int ExecutionOrder() const { return executionOrder_; }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contact callbacks, dispatched after each physics step.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // Engine notifications (physics keeps its shapes and groups in step with these).
    virtual void OnTransformParentChanged() {}
    virtual void OnLayerChanged() {}

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* object_ = nullptr;
    mutable const std::string* typeName_ = nullptr;
    AliveToken alive_ = std::make_shared<bool>(true);
    uint32_t hooks_ = 0;
    int executionOrder_ = 0;
    int hierarchyIndex_ = 0;
    static constexpr uint16_t kNoProfileScope = 0xFFFF;
    uint16_t profileScope_ = kNoProfileScope; // the class's profile scope, interned on its first timed hook
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false; // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    bool startPending_ = false;
};

/// The per-step hooks that T overrides, found at compile time: a member function
/// pointer to an inherited, never-overridden hook still has Component's class type.
template <typename T>
constexpr uint32_t HookMaskOf()
{
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= Component::kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= Component::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= Component::kLateUpdate;
    return mask;
}

/// A class may declare `static constexpr int kExecutionOrder = -100;` to run its
/// per-step hooks before (negative) or after (positive) the default of 0.
template <typename T>
constexpr int ExecutionOrderOf()
{
    if constexpr (requires { T::kExecutionOrder; })
        return T::kExecutionOrder;
    else
        return 0;
}

} // namespace engine
