#include "engine/scene/Scene.h"

#include "engine/scene/SceneSystem.h"
#include "engine/scene/Profiler.h"

#include <algorithm>
#include <cassert>

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene()
{
    tearingDown_ = true;
    // Destroy roots last-to-first so that OnDestroy hooks still see earlier objects.
    while (!roots_.empty()) DestroyNow(*roots_.back());
    routines_.clear();
    iterating_ = 0;
    FreeGraveyard();
}

SceneObject* Scene::CreateObject(std::string name, Transform* parent)
{
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject* o = objects_.back().get();
    if (parent) {
        o->transform_.parent_ = parent;
        parent->children_.push_back(&o->transform_);
    } else {
        roots_.push_back(o);
    }
    if (Batching()) batchRoots_.push_back(o);
    MarkDispatchDirty();
    return o;
}

SceneObject* Scene::Find(const std::string& name) const
{
    struct Walker {
        const std::string& name;
        SceneObject* Visit(SceneObject& o) const
        {
            if (o.Name() == name) return &o;
            for (Transform* c : o.GetTransform().Children())
                if (SceneObject* f = Visit(c->Object())) return f;
            return nullptr;
        }
    };
    Walker w{name};
    for (SceneObject* r : roots_)
        if (SceneObject* f = w.Visit(*r)) return f;
    return nullptr;
}

void Scene::AddRoot(SceneObject& object) { roots_.push_back(&object); }

void Scene::RemoveRoot(SceneObject& object) { std::erase(roots_, &object); }

void Scene::AddSystem(SceneSystem* system)
{
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Scene::RemoveSystem(SceneSystem* system) { std::erase(systems_, system); }

// --- lifecycle ------------------------------------------------------------

void Scene::Awaken(Component& c)
{
    if (c.awoken_ || c.destroyed_) return;
    c.awoken_ = true;
    ++iterating_;
    c.Awake();
    --iterating_;
    if (!c.destroyed_ && c.enabled_ && !c.enableCalled_ && c.object_->ActiveInHierarchy()) EnableComponent(c);
}

void Scene::AwakenTree(SceneObject& object)
{
    if (!object.ActiveInHierarchy()) return;
    for (size_t i = 0; i < object.components_.size(); ++i) Awaken(*object.components_[i]);
    const auto& children = object.transform_.Children();
    for (size_t i = 0; i < children.size(); ++i) AwakenTree(children[i]->Object());
}

void Scene::EnableComponent(Component& c)
{
    c.enableCalled_ = true;
    // Only components with per-step hooks are listed: colliders and other hook-less
    // components switch on and off (often) without a rebuild.
    if (c.hooks_ != 0) MarkDispatchDirty();
    ++iterating_;
    c.OnEnable();
    --iterating_;
    if (!c.started_ && !c.destroyed_) RequestStart(c);
}

void Scene::DisableComponent(Component& c)
{
    c.enableCalled_ = false;
    if (c.hooks_ != 0) MarkDispatchDirty();
    ++iterating_;
    c.OnDisable();
    --iterating_;
}

void Scene::RequestStart(Component& c)
{
    if (c.startPending_) return;
    c.startPending_ = true;
    pendingStart_.push_back(&c);
}

void Scene::RunPendingStarts()
{
    // Starts can add components that need a Start of their own before this frame.
    while (!pendingStart_.empty()) {
        if (dispatchDirty_) RebuildDispatch();
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
            return a->hierarchyIndex_ < b->hierarchyIndex_;
        });
        ++iterating_;
        for (Component* c : batch) {
            c->startPending_ = false;
            if (c->destroyed_ || c->started_ || !c->enableCalled_) continue;
            c->started_ = true;
            c->Start();
        }
        --iterating_;
    }
}

void Scene::AssignHierarchyOrder(SceneObject& object, int& index)
{
    for (auto& c : object.components_) c->hierarchyIndex_ = index++;
    for (Transform* child : object.transform_.Children()) AssignHierarchyOrder(child->Object(), index);
}

void Scene::CollectHooks(SceneObject& object)
{
    if (!object.active_ || object.destroyed_) return;
    for (auto& c : object.components_) {
        if (!c->enableCalled_ || c->destroyed_) continue;
        if (c->hooks_ & Component::kFixedUpdate) fixedList_.push_back(c.get());
        if (c->hooks_ & Component::kUpdate) updateList_.push_back(c.get());
        if (c->hooks_ & Component::kLateUpdate) lateList_.push_back(c.get());
    }
    for (Transform* child : object.transform_.Children()) CollectHooks(child->Object());
}

void Scene::RebuildDispatch()
{
    int index = 0;
    for (SceneObject* r : roots_) AssignHierarchyOrder(*r, index);
    fixedList_.clear();
    updateList_.clear();
    lateList_.clear();
    for (SceneObject* r : roots_) CollectHooks(*r);
    // Execution order first, hierarchy order within it; std::sort needs no buffer.
    auto byOrder = [](const Component* a, const Component* b) {
        return a->executionOrder_ != b->executionOrder_ ? a->executionOrder_ < b->executionOrder_
                                                        : a->hierarchyIndex_ < b->hierarchyIndex_;
    };
    std::sort(fixedList_.begin(), fixedList_.end(), byOrder);
    std::sort(updateList_.begin(), updateList_.end(), byOrder);
    std::sort(lateList_.begin(), lateList_.end(), byOrder);
    dispatchDirty_ = false;
}

// --- stepping -------------------------------------------------------------

namespace {
// A component in a list may have been disabled or destroyed by an earlier hook
// of the same pass; the list itself is rebuilt only between passes.
inline bool Runnable(const Component* c) { return c->IsActiveAndEnabled(); }

// One hook of c, inside its class's profile scope while profiling is on. The scope is
// interned on the component's first timed hook; never while profiling is off.
template <typename Hook>
inline void RunHook(Component* c, Hook hook)
{
#if VYR_PROFILING
    if (Profiler::Enabled()) [[unlikely]] {
        const ProfileScope scope(Scene::HookScope(*c));
        (c->*hook)();
        return;
    }
#endif
    (c->*hook)();
}
} // namespace

Profiler::ScopeId Scene::InternHookScope(Component& c)
{
    const std::string& type = c.TypeName();
    c.profileScope_ = Profiler::Intern((type.empty() ? std::string("unregistered component") : type) + " hooks");
    return c.profileScope_;
}

void Scene::FixedStep()
{
    time_.inFixedStep = true;
    DebugDraw::Shared().BeginFixedStep();
    const float savedDelta = time_.deltaTime;
    time_.deltaTime = time_.fixedDeltaTime;
    {
        VYR_PROFILE_SCOPE("scene: starts and dispatch lists");
        RunPendingStarts();
        if (dispatchDirty_) RebuildDispatch();
    }

    ++iterating_;
    {
        // The loop's own time, and the profiler's between the hooks' scopes.
        VYR_PROFILE_SCOPE("scene: hook dispatch");
        for (size_t i = 0; i < fixedList_.size(); ++i) {
            Component* c = fixedList_[i];
            // Hundreds of components a step, each far from the last in memory: ask for the one
            // after next while this one runs, so its flags and vtable pointer are there in time.
            if (i + 2 < fixedList_.size()) __builtin_prefetch(fixedList_[i + 2]);
            if (Runnable(c)) RunHook(c, &Component::FixedUpdate);
        }
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Simulate(time_.fixedDeltaTime);
    {
        VYR_PROFILE_SCOPE("scene: contact callbacks");
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->DispatchContacts();
    }
    {
        VYR_PROFILE_SCOPE("scene: routines");
        RunRoutines(ResumePoint::FixedStep);
    }
    --iterating_;

    time_.fixedTime += time_.fixedDeltaTime;
    ++time_.fixedStepCount;
    time_.deltaTime = savedDelta;
    time_.inFixedStep = false;
    DebugDraw::Shared().EndFixedStep();
    FreeGraveyard();
}

void Scene::Frame(float realDelta)
{
    DebugDraw::Shared().BeginFrame();
    const float unscaled = std::clamp(realDelta, 0.0f, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = unscaled;
    time_.unscaledTime += unscaled;
    const float scaled = unscaled * std::max(time_.timeScale, 0.0f);

    if (time_.fixedDeltaTime > 0.0f) {
        accumulator_ += scaled;
        int steps = 0;
        // A tiny tolerance keeps 60 Hz frames from alternating 0 and 2 steps.
        const double step = time_.fixedDeltaTime;
        while (accumulator_ + 1e-7 >= step && steps < time_.maxStepsPerFrame) {
            FixedStep();
            accumulator_ -= step;
            ++steps;
        }
        if (steps == time_.maxStepsPerFrame) accumulator_ = std::min(accumulator_, step);
        accumulator_ = std::max(accumulator_, 0.0);
    }

    time_.deltaTime = scaled;
    time_.time += scaled;
    {
        VYR_PROFILE_SCOPE("scene: starts and dispatch lists");
        RunPendingStarts();
        if (dispatchDirty_) RebuildDispatch();
    }

    ++iterating_;
    {
        VYR_PROFILE_SCOPE("scene: hook dispatch");
        for (size_t i = 0; i < updateList_.size(); ++i) {
            Component* c = updateList_[i];
            if (i + 2 < updateList_.size()) __builtin_prefetch(updateList_[i + 2]); // as in FixedStep
            if (Runnable(c)) RunHook(c, &Component::Update);
        }
    }
    {
        VYR_PROFILE_SCOPE("scene: routines");
        RunRoutines(ResumePoint::Frame);
    }
    {
        VYR_PROFILE_SCOPE("scene: hook dispatch");
        for (size_t i = 0; i < lateList_.size(); ++i) {
            Component* c = lateList_[i];
            if (Runnable(c)) RunHook(c, &Component::LateUpdate);
        }
    }
    --iterating_;

    {
        VYR_PROFILE_SCOPE("scene: destroys");
        ProcessDestroys();
        ++time_.frameCount;
        FreeGraveyard();
    }
}

void Scene::RunHeadless(double seconds, float frameRate)
{
    const float dt = 1.0f / std::max(frameRate, 1.0f);
    const double end = time_.unscaledTime + seconds;
    while (time_.unscaledTime + 1e-9 < end) Frame(dt);
}

void Scene::BeginBatch() { ++batchDepth_; }

void Scene::EndBatch()
{
    assert(batchDepth_ > 0);
    if (--batchDepth_ > 0) return;
    std::vector<SceneObject*> created;
    created.swap(batchRoots_);
    for (SceneObject* o : created) {
        // Wake each created subtree once, from its top-most created object.
        const Transform* p = o->transform_.Parent();
        const bool parentCreated = p && std::find(created.begin(), created.end(), &p->Object()) != created.end();
        if (!parentCreated && !o->destroyed_) AwakenTree(*o);
    }
}

// --- destruction ----------------------------------------------------------

void Scene::Destroy(SceneObject* object, float delay)
{
    if (!object || object->destroyed_) return;
    if (delay > 0.0f)
        delayed_.push_back({Ref<SceneObject>(object), {}, time_.time + delay});
    else
        destroyQueue_.push_back(Ref<SceneObject>(object));
}

void Scene::Destroy(Component* component, float delay)
{
    if (!component || component->destroyed_) return;
    if (delay > 0.0f)
        delayed_.push_back({{}, Ref<Component>(component), time_.time + delay});
    else
        destroyComponentQueue_.push_back(Ref<Component>(component));
}

void Scene::DestroyImmediate(SceneObject* object)
{
    if (object && !object->destroyed_) DestroyNow(*object);
    if (iterating_ == 0) FreeGraveyard();
}

void Scene::DestroyImmediate(Component* component)
{
    if (component && !component->destroyed_) DestroyComponentNow(*component);
    if (iterating_ == 0) FreeGraveyard();
}

void Scene::DestroyComponentNow(Component& c)
{
    if (c.destroyed_) return;
    if (c.enableCalled_) DisableComponent(c);
    StopRoutines(c);
    if (c.awoken_) {
        ++iterating_;
        c.OnDestroy();
        --iterating_;
    }
    c.destroyed_ = true;
    *c.alive_ = false;
    MarkDispatchDirty();
    // The component stays in its object's list (skipped by look-ups) until the
    // next safe point, so that a walk over the list in progress is not disturbed.
    sweepOwners_.push_back(Ref<SceneObject>(c.object_));
}

void Scene::DestroyNow(SceneObject& object)
{
    if (object.destroyed_) return;
    // Hooks first, for the whole subtree, while it is still intact.
    const bool wasActive = object.ActiveInHierarchy();
    struct Hooks {
        Scene& s;
        void Run(SceneObject& o, bool active)
        {
            for (size_t i = 0; i < o.components_.size(); ++i) {
                Component* c = o.components_[i].get();
                if (!c || c->destroyed_) continue;
                if (active && c->enableCalled_) s.DisableComponent(*c);
                s.StopRoutines(*c);
                if (c->awoken_) {
                    ++s.iterating_;
                    c->OnDestroy();
                    --s.iterating_;
                }
                c->destroyed_ = true;
                *c->alive_ = false;
            }
            const auto& children = o.transform_.Children();
            for (size_t i = 0; i < children.size(); ++i) {
                SceneObject& child = children[i]->Object();
                Run(child, active && child.active_);
            }
        }
    };
    Hooks{*this}.Run(object, wasActive);

    struct Marker {
        Scene& s;
        void Mark(SceneObject& o)
        {
            o.destroyed_ = true;
            *o.alive_ = false;
            for (SceneSystem* sys : s.systems_) sys->OnObjectDestroyed(o);
            for (Transform* c : o.transform_.Children()) Mark(c->Object());
        }
        void Bury(SceneObject& o)
        {
            for (Transform* c : o.transform_.Children()) Bury(c->Object());
            auto it = std::find_if(s.objects_.begin(), s.objects_.end(),
                                   [&](const std::unique_ptr<SceneObject>& p) { return p.get() == &o; });
            if (it != s.objects_.end()) {
                s.graveyard_.push_back(std::move(*it));
                s.objects_.erase(it);
            }
        }
    };
    Marker m{*this};
    m.Mark(object);
    if (object.transform_.parent_)
        object.transform_.DetachFromParent();
    else
        RemoveRoot(object);
    m.Bury(object);
    MarkDispatchDirty();
}

void Scene::ProcessDestroys()
{
    if (!delayed_.empty()) {
        std::vector<DelayedDestroy> due;
        for (auto it = delayed_.begin(); it != delayed_.end();) {
            if (it->when <= time_.time) {
                due.push_back(std::move(*it));
                it = delayed_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& d : due) {
            if (SceneObject* o = d.object.Get()) DestroyNow(*o);
            if (Component* c = d.component.Get()) DestroyComponentNow(*c);
        }
    }
    // Destroys requested by OnDestroy hooks run in the same pass.
    while (!destroyComponentQueue_.empty() || !destroyQueue_.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(destroyComponentQueue_);
        for (auto& r : comps)
            if (Component* c = r.Get()) DestroyComponentNow(*c);
        std::vector<Ref<SceneObject>> objs;
        objs.swap(destroyQueue_);
        for (auto& r : objs)
            if (SceneObject* o = r.Get()) DestroyNow(*o);
    }
}

void Scene::FreeGraveyard()
{
    if (iterating_ != 0) return;
    if (!sweepOwners_.empty()) {
        std::erase_if(pendingStart_, [](const Component* c) { return c->destroyed_; });
        std::vector<Ref<SceneObject>> owners;
        owners.swap(sweepOwners_);
        for (auto& r : owners)
            if (SceneObject* o = r.Get())
                std::erase_if(o->components_, [](const std::unique_ptr<Component>& p) { return p->destroyed_; });
    }
    if (!graveyard_.empty()) {
        std::erase_if(pendingStart_, [](const Component* c) { return c->destroyed_; });
        graveyard_.clear();
    }
    if (dispatchDirty_) RebuildDispatch();
}

// --- routines -------------------------------------------------------------

void Scene::StartRoutine(Component& owner, Routine routine)
{
    if (!routine.Valid() || owner.destroyed_ || !owner.object_->ActiveInHierarchy()) return;
    routines_.push_back({&owner, std::move(routine)});
    const size_t index = routines_.size() - 1;
    ++iterating_;
    routines_[index].routine.Resume();
    --iterating_;
    AfterResume(routines_[index]);
}

void Scene::AfterResume(RunningRoutine& r)
{
    if (!r.owner || r.routine.Done()) {
        r.owner = nullptr;
        return;
    }
    RoutineWait& w = r.routine.Wait();
    r.deadlineSet = false;
    if (w.kind == RoutineWait::Kind::ScaledSeconds) {
        r.deadline = time_.time + w.seconds;
        r.deadlineSet = true;
    } else if (w.kind == RoutineWait::Kind::RealSeconds) {
        r.deadline = time_.unscaledTime + w.seconds;
        r.deadlineSet = true;
    }
}

void Scene::StopRoutines(const Component& owner)
{
    for (auto& r : routines_)
        if (r.owner == &owner) r.owner = nullptr;
}

void Scene::StopRoutines(const SceneObject& object)
{
    for (auto& r : routines_)
        if (r.owner && r.owner->object_ == &object) r.owner = nullptr;
}

size_t Scene::RoutineCount() const
{
    size_t n = 0;
    for (const auto& r : routines_)
        if (r.owner) ++n;
    return n;
}

void Scene::RunRoutines(ResumePoint point)
{
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!routines_[i].owner) continue;
        RoutineWait& w = routines_[i].routine.Wait();
        bool ready = false;
        switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame: ready = point == ResumePoint::Frame; break;
        case RoutineWait::Kind::FixedStep: ready = point == ResumePoint::FixedStep; break;
        case RoutineWait::Kind::ScaledSeconds: ready = point == ResumePoint::Frame && time_.time >= routines_[i].deadline; break;
        case RoutineWait::Kind::RealSeconds:
            ready = point == ResumePoint::Frame && time_.unscaledTime >= routines_[i].deadline;
            break;
        case RoutineWait::Kind::Until: ready = point == ResumePoint::Frame && w.until && w.until(); break;
        }
        if (!ready) continue;
        routines_[i].routine.Resume();
        AfterResume(routines_[i]); // re-indexed: the resumed routine may have started others
    }
    // Finished and stopped routines are freed here, never while one of them runs.
    std::erase_if(routines_, [](const RunningRoutine& r) { return r.owner == nullptr; });
}

} // namespace engine
