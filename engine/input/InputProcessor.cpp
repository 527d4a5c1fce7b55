#include "engine/input/InputProcessor.h"

#include "engine/assets/FieldRange.h"

#include "engine/input/InputDeviceState.h"
#include "engine/input/internal/NamedCalls.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

using Kind = InputProcessor::Kind;
using input_internal::SameName;

struct Signature {
    const char* name;
    Kind kind;
    std::array<const char*, 3> parameters; // nullptr ends the list
    std::array<float, 3> defaults;
    bool vector;
    FieldRange range; ///< of every parameter
};

// invertX/invertY are stored as 1 (negate) or 0. Scales and bounds act on control values
// of about ±1, dead zones are fractions of the travel.
constexpr FieldRange kFactor = FieldRange::Signed(1000);
constexpr std::array<Signature, 9> kSignatures{{
    {"Invert", Kind::Invert, {nullptr, nullptr, nullptr}, {0, 0, 0}, false, kFactor},
    {"InvertVector2", Kind::InvertVector2, {"invertX", "invertY", nullptr}, {1, 1, 0}, true, FieldRange::Fraction()},
    {"Scale", Kind::Scale, {"factor", nullptr, nullptr}, {1, 0, 0}, false, kFactor},
    {"ScaleVector2", Kind::ScaleVector2, {"x", "y", nullptr}, {1, 1, 0}, true, kFactor},
    {"Clamp", Kind::Clamp, {"min", "max", nullptr}, {-1, 1, 0}, false, kFactor},
    {"Normalize", Kind::Normalize, {"min", "max", "zero"}, {0, 1, 0}, false, kFactor},
    {"NormalizeVector2", Kind::NormalizeVector2, {nullptr, nullptr, nullptr}, {0, 0, 0}, true, kFactor},
    {"AxisDeadzone", Kind::AxisDeadzone, {"min", "max", nullptr}, {0.125f, 0.925f, 0}, false, FieldRange::Fraction()},
    {"StickDeadzone", Kind::StickDeadzone, {"min", "max", nullptr}, {0.125f, 0.925f, 0}, true, FieldRange::Fraction()},
}};

const Signature& SignatureOf(Kind kind)
{
    for (const Signature& s : kSignatures)
        if (s.kind == kind) return s;
    return kSignatures[0];
}

float AxisDeadzone(float v, float min, float max)
{
    const float size = std::abs(v);
    if (!(size > min)) return 0.0f;
    const float sign = v < 0.0f ? -1.0f : 1.0f;
    if (size >= max || max <= min) return sign;
    return sign * (size - min) / (max - min);
}

} // namespace

bool InputProcessor::ParseList(std::string_view text, std::vector<InputProcessor>& processors, std::string& error)
{
    std::vector<input_internal::NamedCall> calls;
    if (!input_internal::ParseCalls(text, calls, error)) return false;
    std::vector<InputProcessor> parsed;
    for (const auto& call : calls) {
        const Signature* signature = nullptr;
        for (const Signature& s : kSignatures)
            if (SameName(s.name, call.name)) signature = &s;
        if (!signature) {
            error = "unknown processor \"" + call.name +
                    "\" (known: Invert, InvertVector2, Scale, ScaleVector2, Clamp, Normalize, "
                    "NormalizeVector2, AxisDeadzone, StickDeadzone)";
            return false;
        }
        InputProcessor p;
        p.kind = signature->kind;
        float values[3] = {signature->defaults[0], signature->defaults[1], signature->defaults[2]};
        for (const auto& [name, value] : call.parameters) {
            int index = -1;
            for (int i = 0; i < 3 && signature->parameters[static_cast<size_t>(i)]; ++i)
                if (SameName(signature->parameters[static_cast<size_t>(i)], name)) index = i;
            if (index < 0) {
                error = std::string("processor ") + signature->name + " has no parameter \"" + name + "\"";
                return false;
            }
            bool ok;
            if (p.kind == Kind::InvertVector2) {
                bool flag = false;
                ok = input_internal::ParseBool(value, flag);
                values[index] = flag ? 1.0f : 0.0f;
            } else {
                ok = input_internal::ParseNumber(value, values[index]);
            }
            if (!ok) {
                error = std::string("processor ") + signature->name + ": parameter " + name + " = \"" + value +
                        "\" is not " + (p.kind == Kind::InvertVector2 ? "true or false" : "a finite number");
                return false;
            }
            if (std::string e; !CheckRange(values[index], signature->range, e)) {
                error = std::string("processor ") + signature->name + ": parameter " + name + " " + e;
                return false;
            }
        }
        p.a = values[0];
        p.b = values[1];
        p.c = values[2];
        if ((p.kind == Kind::Clamp || p.kind == Kind::Normalize || p.kind == Kind::AxisDeadzone ||
             p.kind == Kind::StickDeadzone) && !(p.a < p.b)) {
            error = std::string("processor ") + signature->name + ": min must be below max";
            return false;
        }
        parsed.push_back(p);
    }
    processors = std::move(parsed);
    return true;
}

bool InputProcessor::TakesVector() const { return SignatureOf(kind).vector; }

const char* InputProcessor::Name() const { return SignatureOf(kind).name; }

Vector2 InputProcessor::Apply(Vector2 v) const
{
    switch (kind) {
    case Kind::Invert: return {-v.x, v.y};
    case Kind::InvertVector2: return {a != 0.0f ? -v.x : v.x, b != 0.0f ? -v.y : v.y};
    case Kind::Scale: return {v.x * a, v.y};
    case Kind::ScaleVector2: return {v.x * a, v.y * b};
    case Kind::Clamp: return {std::clamp(v.x, a, b), v.y};
    case Kind::Normalize: {
        // Around a zero above min the result is signed, as a centred axis reads.
        const float x = std::clamp(v.x, a, b);
        if (c > a && c < b)
            return {x >= c ? (x - c) / (b - c) : -(c - x) / (c - a), v.y};
        return {(x - a) / (b - a), v.y};
    }
    case Kind::NormalizeVector2: {
        const float length = std::sqrt(v.x * v.x + v.y * v.y);
        return length > 0.0f ? v / length : Vector2(0.0f);
    }
    case Kind::AxisDeadzone: return {AxisDeadzone(v.x, a, b), v.y};
    case Kind::StickDeadzone: return StickDeadzone(v, a, b);
    }
    return v;
}

} // namespace engine
