#pragma once
// How a component field of each value type is read from and written to a
// template's JSON. Reading never throws: a value of the wrong shape leaves the
// field as it was and says why in `error`.
//
// Supported: bool, integers, float, double, std::string, enums (as integers),
// Vector2/3/4 ([x, y, z]), Quaternion (Euler degrees [x, y, z]), ResponseCurve
// ([[time, value, inTangent, outTangent], ...]), std::vector of any of these,
// and references to scene objects or components (plain or Ref) inside the same template, written
// as a path from the template's root ("" is the root itself, "Wing/Aileron").

#include "engine/assets/JsonReader.h"
#include "engine/math/Curve.h"
#include "engine/math/Rotation.h"
#include "engine/math/Types.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

/// Where references are resolved: the root of the object tree being loaded.
struct FieldContext {
    Transform* root = nullptr;
};

/// Path of `target` below `root` ("" for root itself); empty optional-like "?" if outside.
std::string PathFromRoot(const Transform* root, const Transform* target);
Transform* ResolvePath(Transform* root, const std::string& path);

template <typename V, typename Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static const char* TypeName() { return "bool"; }
    static bool Read(const nlohmann::json& j, bool& v, const FieldContext&, std::string& error)
    {
        if (!j.is_boolean()) return error = "expected true or false", false;
        v = j.get<bool>();
        return true;
    }
    static nlohmann::json Write(const bool& v, const FieldContext&) { return v; }
};

template <typename I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static const char* TypeName() { return "integer"; }
    static bool Read(const nlohmann::json& j, I& v, const FieldContext&, std::string& error)
    {
        if (!j.is_number_integer() && !(j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()))
            return error = "expected an integer", false;
        const double d = j.get<double>();
        if (d < double(std::numeric_limits<I>::lowest()) || d > double(std::numeric_limits<I>::max()))
            return error = "integer out of range", false;
        v = I(j.is_number_integer() ? j.get<long long>() : (long long)d);
        return true;
    }
    static nlohmann::json Write(const I& v, const FieldContext&) { return v; }
};

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* TypeName() { return "enumeration (integer)"; }
    static bool Read(const nlohmann::json& j, E& v, const FieldContext& c, std::string& error)
    {
        int i = 0;
        if (!FieldCodec<int>::Read(j, i, c, error)) return false;
        v = E(i);
        return true;
    }
    static nlohmann::json Write(const E& v, const FieldContext&) { return int(v); }
};

template <typename F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static const char* TypeName() { return "number"; }
    static bool Read(const nlohmann::json& j, F& v, const FieldContext&, std::string& error)
    {
        if (!j.is_number()) return error = "expected a number", false;
        const double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<F>::max()))
            return error = "number out of range", false;
        v = F(d);
        return true;
    }
    static nlohmann::json Write(const F& v, const FieldContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static const char* TypeName() { return "string"; }
    static bool Read(const nlohmann::json& j, std::string& v, const FieldContext&, std::string& error)
    {
        if (!j.is_string()) return error = "expected a string", false;
        v = j.get<std::string>();
        return true;
    }
    static nlohmann::json Write(const std::string& v, const FieldContext&) { return v; }
};

namespace detail {
template <int N>
bool ReadFloats(const nlohmann::json& j, float* out, std::string& error)
{
    if (!j.is_array() || j.size() != size_t(N))
        return error = "expected an array of " + std::to_string(N) + " numbers", false;
    float tmp[N];
    for (int i = 0; i < N; ++i) {
        std::string e;
        if (!FieldCodec<float>::Read(j[size_t(i)], tmp[i], {}, e))
            return error = "element " + std::to_string(i) + ": " + e, false;
    }
    for (int i = 0; i < N; ++i) out[i] = tmp[i];
    return true;
}
} // namespace detail

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static const char* TypeName() { return N == 2 ? "vector [x, y]" : N == 3 ? "vector [x, y, z]" : "vector [x, y, z, w]"; }
    static bool Read(const nlohmann::json& j, V& v, const FieldContext&, std::string& error)
    {
        return detail::ReadFloats<N>(j, &v[0], error);
    }
    static nlohmann::json Write(const V& v, const FieldContext&)
    {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

template <>
struct FieldCodec<Quaternion> {
    static const char* TypeName() { return "Euler angles [x, y, z] in degrees"; }
    static bool Read(const nlohmann::json& j, Quaternion& q, const FieldContext&, std::string& error)
    {
        Vector3 e;
        // Angles past a full turn are a typing error, not an orientation.
        if (!detail::ReadFloats<3>(j, &e[0], error) || !CheckRange(e, FieldRange::Signed(360), error)) return false;
        q = Euler(e.x, e.y, e.z);
        return true;
    }
    static nlohmann::json Write(const Quaternion& q, const FieldContext&)
    {
        const Vector3 e = EulerAngles(q);
        return nlohmann::json::array({e.x, e.y, e.z});
    }
};

template <>
struct FieldCodec<ResponseCurve> {
    static const char* TypeName() { return "curve [[time, value, inTangent, outTangent], ...]"; }
    static bool Read(const nlohmann::json& j, ResponseCurve& c, const FieldContext&, std::string& error)
    {
        if (!j.is_array()) return error = "expected an array of keys", false;
        std::vector<Keyframe> keys;
        for (size_t i = 0; i < j.size(); ++i) {
            const auto& k = j[i];
            float f[4] = {0, 0, 0, 0};
            std::string e;
            if (k.is_array() && k.size() == 2) {
                if (!detail::ReadFloats<2>(k, f, e)) return error = "key " + std::to_string(i) + ": " + e, false;
            } else if (!detail::ReadFloats<4>(k, f, e)) {
                return error = "key " + std::to_string(i) + ": expected [time, value] or [time, value, inTangent, outTangent]",
                       false;
            }
            keys.push_back(Keyframe{f[0], f[1], f[2], f[3]});
        }
        c = ResponseCurve(std::move(keys));
        return true;
    }
    static nlohmann::json Write(const ResponseCurve& c, const FieldContext&)
    {
        nlohmann::json a = nlohmann::json::array();
        for (const Keyframe& k : c.Keys()) a.push_back({k.time, k.value, k.inTangent, k.outTangent});
        return a;
    }
};

/// A curve's range bounds its values, at the keys and everywhere between them: a tangent
/// or a key time typed wrong bends the curve far past its keys, so each segment is
/// sampled as well.
inline bool CheckRangeOf(const ResponseCurve& c, const FieldRange& range, std::string& error)
{
    const auto& keys = c.Keys();
    if (keys.size() > range.maxCount) return error = range.ExplainCount(keys.size()), false;
    constexpr int kSamples = 32;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!range.Admits(keys[i].value)) return error = "key " + std::to_string(i) + ": its value " + range.Explain(keys[i].value), false;
        if (i + 1 == keys.size()) break;
        for (int k = 1; k < kSamples; ++k) {
            const float t = keys[i].time + (keys[i + 1].time - keys[i].time) * (float(k) / kSamples);
            if (const float v = c.Evaluate(t); !range.Admits(v))
                return error = "between keys " + std::to_string(i) + " and " + std::to_string(i + 1) + " the curve " +
                               range.Explain(v) + " (check the tangents and times)",
                       false;
        }
    }
    return true;
}

template <typename V>
struct FieldCodec<std::vector<V>> {
    static const char* TypeName() { return "array"; }
    static bool Read(const nlohmann::json& j, std::vector<V>& v, const FieldContext& c, std::string& error)
    {
        if (!j.is_array()) return error = "expected an array", false;
        std::vector<V> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string e;
            if constexpr (std::is_same_v<V, bool>) {
                bool b = false;
                if (!FieldCodec<bool>::Read(j[i], b, c, e)) return error = "element " + std::to_string(i) + ": " + e, false;
                out[i] = b;
            } else if (!FieldCodec<V>::Read(j[i], out[i], c, e)) {
                return error = "element " + std::to_string(i) + ": " + e, false;
            }
        }
        v = std::move(out);
        return true;
    }
    static nlohmann::json Write(const std::vector<V>& v, const FieldContext& c)
    {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldCodec<V>::Write(e, c));
        return a;
    }
};

/// A scene object inside the template, by path from its root.
template <>
struct FieldCodec<SceneObject*> {
    static const char* TypeName() { return "object path"; }
    static bool Read(const nlohmann::json& j, SceneObject*& v, const FieldContext& c, std::string& error)
    {
        if (j.is_null()) return v = nullptr, true;
        if (!j.is_string()) return error = "expected an object path", false;
        if (!c.root) return true; // validation only
        Transform* t = ResolvePath(c.root, j.get<std::string>());
        if (!t) return error = "no object at path \"" + j.get<std::string>() + "\"", false;
        v = &t->Object();
        return true;
    }
    static nlohmann::json Write(SceneObject* const& v, const FieldContext& c)
    {
        if (!v) return nullptr;
        return PathFromRoot(c.root, &v->GetTransform());
    }
};

/// A component inside the template: the first of its class on the object at the path.
template <typename C>
struct FieldCodec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static const char* TypeName() { return "component path"; }
    static bool Read(const nlohmann::json& j, C*& v, const FieldContext& c, std::string& error)
    {
        SceneObject* o = nullptr;
        if (!FieldCodec<SceneObject*>::Read(j, o, c, error)) return false;
        if (!c.root || j.is_null()) return v = nullptr, true;
        v = o->GetComponent<C>();
        if (!v) return error = "no matching component at path \"" + j.get<std::string>() + "\"", false;
        return true;
    }
    static nlohmann::json Write(C* const& v, const FieldContext& c)
    {
        return FieldCodec<SceneObject*>::Write(v ? &v->Object() : nullptr, c);
    }
};

/// A component inside the template held by a reference that outlives it (a link into
/// another part, which can be torn off and freed with its debris): read as C*.
template <typename C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static const char* TypeName() { return FieldCodec<C*>::TypeName(); }
    static bool Read(const nlohmann::json& j, Ref<C>& v, const FieldContext& c, std::string& error)
    {
        C* p = v.Get();
        if (!FieldCodec<C*>::Read(j, p, c, error)) return false;
        v = p;
        return true;
    }
    static nlohmann::json Write(const Ref<C>& v, const FieldContext& c) { return FieldCodec<C*>::Write(v.Get(), c); }
};

/// Reads one number (or vector) of a structured value, such as a spring's rate or a
/// material's friction, against its range; the error names the key.
template <typename V>
bool ReadPart(const nlohmann::json& j, const std::string& key, V& out, const FieldRange& range, std::string& error)
{
    V value{};
    std::string e;
    if (!FieldCodec<V>::Read(j, value, {}, e) || !CheckRange(value, range, e)) return error = key + ": " + e, false;
    out = value;
    return true;
}

/// Reads field `name` of the reader's object through its codec: the value types that
/// JsonReader does not know (curves, presets, materials). An absent field is no
/// error; a refused one is reported at its path and `value` keeps what it had.
/// True when a value was read.
/// With a range, the value's numbers must also lie in it.
template <typename V>
bool ReadField(const JsonReader& reader, std::string_view name, V& value, const FieldRange& range = FieldRange{})
{
    if (!reader.Has(name)) return false;
    std::string error;
    const nlohmann::json& node = reader.Node()->at(std::string(name));
    if (node.is_array() && node.size() > range.maxCount) {
        reader.Error(name, range.ExplainCount(node.size()));
        return false;
    }
    V read{};
    if (!FieldCodec<V>::Read(node, read, {}, error) || !CheckRange(read, range, error)) {
        reader.Error(name, error);
        return false;
    }
    value = std::move(read);
    return true;
}

} // namespace engine
