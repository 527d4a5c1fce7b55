#pragma once
// The scene: owner of every scene object, keeper of time, and the frame loop.
//
// One fixed step: pending Starts, FixedUpdate of every listed component (by
// execution order, then hierarchy order), each scene system's Simulate and
// contact dispatch, then routines waiting for the fixed step.
// While profiling is on (engine/scene/Profiler.h) every hook runs inside a profile
// scope named after its component's class ("Wing hooks").
// One frame: whole fixed steps from the accumulated scaled time (capped), then
// pending Starts, Update, routines, LateUpdate, delayed and deferred destroys.
//
// Destroy() is deferred to the end of the frame; DestroyImmediate() removes the
// object from the hierarchy at once (hooks skip it from then on) and frees its
// memory at the next safe point. Both are safe while the scene is iterating.

#include "engine/scene/DebugDraw.h"
#include "engine/scene/Profiler.h"
#include "engine/scene/Random.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneSystem;

class Scene {
public:
    explicit Scene(std::string name = "Scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }

    /// Creates an active object at the origin (or at the parent's pose).
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);

    /// Root objects in order.
    const std::vector<SceneObject*>& Roots() const { return roots_; }
    /// First object with this name in hierarchy order, or null.
    SceneObject* Find(const std::string& name) const;

    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const
    {
        std::vector<T*> out;
        for (SceneObject* r : roots_) r->CollectInChildren(out, includeInactive);
        return out;
    }

    void Destroy(SceneObject* object, float delay = 0.0f);
    void Destroy(Component* component, float delay = 0.0f);
    void DestroyImmediate(SceneObject* object);
    void DestroyImmediate(Component* component);

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Random& GetRandom() { return Random::Shared(); }

    /// The profile scope of a component's hooks: "<its class> hooks", interned on first use.
    static Profiler::ScopeId HookScope(Component& c)
    {
        return c.profileScope_ != Component::kNoProfileScope ? c.profileScope_ : InternHookScope(c);
    }

    void AddSystem(SceneSystem* system);
    void RemoveSystem(SceneSystem* system);

    /// Runs one fixed step of fixedDeltaTime.
    void FixedStep();
    /// Runs one frame after realDelta seconds of the real (or simulated) clock.
    void Frame(float realDelta);
    /// Headless: frames at frameRate with no real clock until simulated seconds pass.
    void RunHeadless(double seconds, float frameRate = 60.0f);

    /// Objects under construction (template instantiation) wake only when released.
    void BeginBatch();
    void EndBatch();

    // Bookkeeping used by objects and components.
    void MarkDispatchDirty() { dispatchDirty_ = true; }
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    void StopRoutines(const SceneObject& object);
    size_t RoutineCount() const;

private:
    friend class SceneObject;
    friend class Transform;
    friend class Component;

    struct DelayedDestroy {
        Ref<SceneObject> object;
        Ref<Component> component;
        double when;
    };

    struct RunningRoutine {
        Component* owner;
        Routine routine;
        double deadline = 0.0;
        bool deadlineSet = false;
    };

    static Profiler::ScopeId InternHookScope(Component& c);
    void AddRoot(SceneObject& object);
    void RemoveRoot(SceneObject& object);
    void Awaken(Component& c);
    void AwakenTree(SceneObject& object);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RequestStart(Component& c);
    void RunPendingStarts();
    void RebuildDispatch();
    void AssignHierarchyOrder(SceneObject& object, int& index);
    void CollectHooks(SceneObject& object);
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& c);
    void ProcessDestroys();
    void FreeGraveyard();
    void AfterResume(RunningRoutine& r);
    enum class ResumePoint { Frame, FixedStep };
    void RunRoutines(ResumePoint point);
    bool Batching() const { return batchDepth_ > 0; }

    std::string name_;
    Time time_;
    double accumulator_ = 0.0;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<SceneSystem*> systems_;

    bool dispatchDirty_ = true;
    std::vector<Component*> fixedList_;
    std::vector<Component*> updateList_;
    std::vector<Component*> lateList_;

    std::vector<Component*> pendingStart_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    std::vector<DelayedDestroy> delayed_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<Ref<SceneObject>> sweepOwners_; // objects holding destroyed components
    std::vector<RunningRoutine> routines_;

    int iterating_ = 0;   // > 0 while hooks run: memory is freed only at 0
    int batchDepth_ = 0;
    std::vector<SceneObject*> batchRoots_;
    bool tearingDown_ = false;
};

} // namespace engine
