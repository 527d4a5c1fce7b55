#pragma once
// Named profile scopes: where the time of a step goes, phase by phase.
//
// A system marks a phase where it begins, for the rest of the enclosing block:
//     VYR_PROFILE_SCOPE("aerodynamics");
// The name is interned once per call site (a static handle), so a step never looks
// a name up. While profiling is off a scope costs one flag check; while it is on,
// two clock reads. Scopes nest, and each one keeps only its own time (self time):
// what a scope opened inside it measured is not counted again, so the totals of all
// scopes add up to the time spent inside any of them.
// The scene opens one scope per component class around its hooks, so a class that
// names no phase of its own still gets a line of its own.
// Built with VYR_PROFILING=0 the macro compiles to nothing.
// Single-threaded, like the simulation it measures.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Profiler {
public:
    using Clock = std::chrono::steady_clock;
    /// A scope's handle: the index of its name, stable for the life of the program.
    using ScopeId = uint16_t;
    /// More distinct names than this share the last handle ("other scopes").
    static constexpr int kMaxScopes = 1024;
    /// Deeper nesting than this is not timed (the outer scopes keep that time).
    static constexpr int kMaxDepth = 64;

    /// The handle of a name, added on first use. Allocates then: intern once per call site.
    static ScopeId Intern(std::string_view name);
    static const std::string& Name(ScopeId id);

    static bool Enabled() { return enabled_; }
    /// Starts or stops timing; the totals are kept until Clear.
    static void SetEnabled(bool on);
    /// Zeroes every total (the names stay interned).
    static void Clear();

    /// Self time of a scope, summed since the last Clear. unit: s
    static double Seconds(ScopeId id);
    /// Times the scope was entered since the last Clear.
    static long Calls(ScopeId id);

    struct Entry {
        std::string name;
        double seconds = 0.0; ///< self time. unit: s
        long calls = 0;
    };
    /// Every scope with time, most first (allocates: call after the run).
    static std::vector<Entry> Results();

    // Used by ProfileScope.
    static void Begin(ScopeId id);
    static void End();

private:
    static inline bool enabled_ = false;
};

/// Times the block it lives in under one scope, when profiling is on.
class ProfileScope {
public:
    explicit ProfileScope(Profiler::ScopeId id) : open_(Profiler::Enabled())
    {
        if (open_) Profiler::Begin(id);
    }
    ~ProfileScope()
    {
        if (open_) Profiler::End();
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    bool open_;
};

} // namespace engine

#ifndef VYR_PROFILING
#define VYR_PROFILING 1
#endif

#define VYR_PROFILE_CONCAT2(a, b) a##b
#define VYR_PROFILE_CONCAT(a, b) VYR_PROFILE_CONCAT2(a, b)
#if VYR_PROFILING
/// Opens the named scope until the end of the enclosing block. `name`: a string literal.
#define VYR_PROFILE_SCOPE(name)                                                                             \
    static const ::engine::Profiler::ScopeId VYR_PROFILE_CONCAT(vyrProfileId_, __LINE__) =                  \
        ::engine::Profiler::Intern(name);                                                                   \
    const ::engine::ProfileScope VYR_PROFILE_CONCAT(vyrProfileScope_, __LINE__)(                            \
        VYR_PROFILE_CONCAT(vyrProfileId_, __LINE__))
#else
#define VYR_PROFILE_SCOPE(name) static_assert(true)
#endif
