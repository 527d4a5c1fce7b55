#pragma once
// The stated bounds of a numeric content field: the physical range of its quantity
// (a mass lies above 0 and below anything that flies, a fraction in 0..1). Readers
// check a value against it where they read it, so that a typed 1e30, a negated figure
// or a zero that something divides by is refused with its file and field and the
// default stays. NaN and infinities are outside every range. For arrays the range
// also bounds the element count (an array repeated 200,000 times is refused, not
// looped over every step), and every element must lie inside; for curves it bounds
// the values.
//
//     f.Add("mass", &Part::mass, FieldRange::Positive(1e5));     // (0, 100 t]
//     r.Read("efficiency", eff, FieldRange::Fraction());          // [0, 1]

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

/// Element count of a content array when its field says nothing else.
inline constexpr size_t kMaxContentArray = 1024;

struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool zeroAllowed = true;
    size_t maxCount = kMaxContentArray;

    /// [min, max].
    static constexpr FieldRange Between(double min, double max) { return {min, max, true, kMaxContentArray}; }
    /// (0, max]: a quantity that must be there (a mass, an area, a radius, a time to divide by).
    static constexpr FieldRange Positive(double max) { return {0.0, max, false, kMaxContentArray}; }
    /// [0, max].
    static constexpr FieldRange NonNegative(double max) { return {0.0, max, true, kMaxContentArray}; }
    /// [-bound, bound]: offsets, positions in a template, signed angles.
    static constexpr FieldRange Signed(double bound) { return {-bound, bound, true, kMaxContentArray}; }
    /// [0, 1].
    static constexpr FieldRange Fraction() { return {0.0, 1.0, true, kMaxContentArray}; }
    /// Any finite number; for arrays only the count is bounded.
    static constexpr FieldRange Count(size_t max)
    {
        return {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), true, max};
    }
    /// This range with at most `n` array elements.
    constexpr FieldRange Elements(size_t n) const
    {
        FieldRange r = *this;
        r.maxCount = n;
        return r;
    }

    bool Admits(double v) const { return std::isfinite(v) && v >= min && v <= max && (zeroAllowed || v != 0.0); }
    /// "must be between 0 and 5, not 0; found 1e+30".
    std::string Explain(double found) const;
    std::string ExplainCount(size_t found) const;
};

/// The number in plain form for messages ("0.5", "1e+30", "NaN").
std::string FormatRangeNumber(double v);

namespace detail {
template <class T> struct IsStdVector : std::false_type {};
template <class T, class A> struct IsStdVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsGlmVec : std::false_type {};
template <glm::length_t L, class T, glm::qualifier Q> struct IsGlmVec<glm::vec<L, T, Q>> : std::true_type {};
} // namespace detail

/// True for value types that carry numbers a range applies to: numbers (not bool),
/// enumerations, vectors, arrays of them, and types with a CheckRangeOf overload
/// found by argument-dependent lookup (curves).
template <class T>
constexpr bool CarriesNumbers()
{
    if constexpr (std::is_same_v<T, bool>) return false;
    else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || detail::IsGlmVec<T>::value) return true;
    else if constexpr (detail::IsStdVector<T>::value) return CarriesNumbers<typename T::value_type>();
    else return requires(const T& v, const FieldRange& r, std::string& e) { CheckRangeOf(v, r, e); };
}

/// Checks every number of `v` (and an array's count) against `range`; false with
/// `error` saying what is outside. Types without numbers pass.
template <class T>
bool CheckRange(const T& v, const FieldRange& range, std::string& error)
{
    if constexpr (std::is_same_v<T, bool>) {
        return true;
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (range.Admits(double(v))) return true;
        error = range.Explain(double(v));
        return false;
    } else if constexpr (std::is_enum_v<T>) {
        return CheckRange(static_cast<std::underlying_type_t<T>>(v), range, error);
    } else if constexpr (detail::IsGlmVec<T>::value) {
        for (glm::length_t i = 0; i < T::length(); ++i) {
            std::string e;
            if (!CheckRange(v[i], range, e)) return error = "element " + std::to_string(i) + ": " + e, false;
        }
        return true;
    } else if constexpr (detail::IsStdVector<T>::value) {
        if (v.size() > range.maxCount) return error = range.ExplainCount(v.size()), false;
        if constexpr (CarriesNumbers<typename T::value_type>()) {
            for (size_t i = 0; i < v.size(); ++i) {
                std::string e;
                if (!CheckRange(v[i], range, e)) return error = "element " + std::to_string(i) + ": " + e, false;
            }
        }
        return true;
    } else if constexpr (requires { CheckRangeOf(v, range, error); }) {
        return CheckRangeOf(v, range, error);
    } else {
        return true;
    }
}

} // namespace engine
