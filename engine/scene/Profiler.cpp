#include "engine/scene/Profiler.h"

#include <algorithm>
#include <cassert>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace engine {

namespace {

// The time-stamp counter where there is one: a read costs less than half of the
// steady clock's, and thousands of scopes a step read it twice each. Its ticks are
// turned into seconds by the steady clock's time over the same enabled periods.
using Ticks = uint64_t;
inline Ticks Now()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return Ticks(Profiler::Clock::now().time_since_epoch().count());
#endif
}

struct Scope {
    std::string name;
    Ticks self = 0;
    long calls = 0;
};

struct Open {
    Profiler::ScopeId id;
    Ticks start;
    Ticks inner; // ticks measured by the scopes opened inside this one
};

// Built on first use, never freed: handles live in function statics all over the program.
struct State {
    std::vector<Scope> scopes;
    Open stack[Profiler::kMaxDepth];
    int depth = 0;
    int skipped = 0; // scopes opened past kMaxDepth, not timed
    // Calibration: ticks and steady-clock seconds over the enabled periods.
    Ticks enabledTicks = 0, sinceTicks = 0;
    Profiler::Clock::duration enabledTime{0};
    Profiler::Clock::time_point sinceTime{};

    double SecondsPerTick() const
    {
        Ticks ticks = enabledTicks;
        Profiler::Clock::duration time = enabledTime;
        if (Profiler::Enabled()) {
            ticks += Now() - sinceTicks;
            time += Profiler::Clock::now() - sinceTime;
        }
        if (ticks == 0) return 0.0;
        return std::chrono::duration<double>(time).count() / double(ticks);
    }
};

State& Get()
{
    static State* state = [] {
        auto* s = new State();
        s->scopes.reserve(Profiler::kMaxScopes);
        return s;
    }();
    return *state;
}

} // namespace

Profiler::ScopeId Profiler::Intern(std::string_view name)
{
    State& s = Get();
    for (size_t i = 0; i < s.scopes.size(); ++i)
        if (s.scopes[i].name == name) return ScopeId(i);
    if (int(s.scopes.size()) == kMaxScopes - 1) s.scopes.push_back({"other scopes"});
    if (int(s.scopes.size()) >= kMaxScopes) return ScopeId(kMaxScopes - 1);
    s.scopes.push_back({std::string(name)});
    return ScopeId(s.scopes.size() - 1);
}

const std::string& Profiler::Name(ScopeId id)
{
    State& s = Get();
    assert(id < s.scopes.size() && "a profile handle comes from Intern");
    return s.scopes[id].name;
}

void Profiler::SetEnabled(bool on)
{
    if (on == enabled_) return;
    State& s = Get();
    if (on) {
        s.sinceTicks = Now();
        s.sinceTime = Clock::now();
    } else {
        s.enabledTicks += Now() - s.sinceTicks;
        s.enabledTime += Clock::now() - s.sinceTime;
    }
    enabled_ = on;
}

void Profiler::Clear()
{
    for (Scope& scope : Get().scopes) {
        scope.self = 0;
        scope.calls = 0;
    }
}

double Profiler::Seconds(ScopeId id)
{
    State& s = Get();
    if (id >= s.scopes.size()) return 0.0;
    return double(s.scopes[id].self) * s.SecondsPerTick();
}

long Profiler::Calls(ScopeId id)
{
    State& s = Get();
    return id < s.scopes.size() ? s.scopes[id].calls : 0;
}

std::vector<Profiler::Entry> Profiler::Results()
{
    std::vector<Entry> out;
    const State& s = Get();
    for (size_t i = 0; i < s.scopes.size(); ++i)
        if (s.scopes[i].calls > 0) out.push_back({s.scopes[i].name, Seconds(ScopeId(i)), s.scopes[i].calls});
    // Ties by name, so the order of a report does not depend on the order of interning.
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        return a.seconds != b.seconds ? a.seconds > b.seconds : a.name < b.name;
    });
    return out;
}

void Profiler::Begin(ScopeId id)
{
    State& s = Get();
    if (s.depth == kMaxDepth) {
        ++s.skipped;
        return;
    }
    s.stack[s.depth++] = {id, Now(), 0};
}

void Profiler::End()
{
    const Ticks now = Now();
    State& s = Get();
    if (s.skipped > 0) {
        --s.skipped;
        return;
    }
    if (s.depth == 0) return;
    const Open& open = s.stack[--s.depth];
    const Ticks total = now - open.start;
    Scope& scope = s.scopes[open.id];
    scope.self += total - open.inner;
    ++scope.calls;
    if (s.depth > 0) s.stack[s.depth - 1].inner += total;
}

} // namespace engine
