#pragma once
// Assertions for vectors and rotations with readable failure messages, shared by
// every test program (tests/ is on each one's include path: "support/MathExpect.h").

#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string_view>

namespace engine::test {

inline std::string Str(const Vector3& v)
{
    std::ostringstream out;
    out.precision(9);
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

inline std::string Str(const Vector2& v)
{
    std::ostringstream out;
    out.precision(9);
    out << "(" << v.x << ", " << v.y << ")";
    return out.str();
}

inline std::string Str(const Vector4& v)
{
    std::ostringstream out;
    out.precision(9);
    out << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
    return out.str();
}

template <typename V>
::testing::AssertionResult Near(const V& actual, const V& expected, float tolerance)
{
    for (glm::length_t i = 0; i < V::length(); ++i) {
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance))
            return ::testing::AssertionFailure()
                   << Str(actual) << " is not within " << tolerance << " of " << Str(expected);
    }
    return ::testing::AssertionSuccess();
}

/// Expects every component of `actual` within `tolerance` of `expected`; `what` names
/// the value in the failure message.
inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f,
                       std::string_view what = {})
{
    EXPECT_TRUE(Near(actual, expected, tolerance)) << what;
}
inline void ExpectNear(const Vector2& actual, const Vector2& expected, float tolerance = 1e-4f,
                       std::string_view what = {})
{
    EXPECT_TRUE(Near(actual, expected, tolerance)) << what;
}
inline void ExpectNear(const Vector4& actual, const Vector4& expected, float tolerance = 1e-4f,
                       std::string_view what = {})
{
    EXPECT_TRUE(Near(actual, expected, tolerance)) << what;
}

/// Same rotation (q or -q), judged by where the three axes go, to within tolerance per component.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float tolerance)
{
    for (const Vector3& axis : {kRight, kUp, kForward}) {
        const auto result = Near(actual * axis, expected * axis, tolerance);
        if (!result) return ::testing::AssertionFailure() << "axis " << Str(axis) << ": " << result.message();
    }
    return ::testing::AssertionSuccess();
}

/// Angles equal modulo 360 degrees.
inline ::testing::AssertionResult SameAngle(float actual, float expected, float tolerance)
{
    const float difference = std::remainder(actual - expected, 360.0f);
    if (std::fabs(difference) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " degrees of "
                                         << expected;
}

}  // namespace engine::test
