/*
 * Gives the math tests failure text they can read and two tolerance checks. The PrintTo overloads
 * are what GoogleTest finds by argument lookup, and Near and SameRotation build their own messages
 * through the same overloads.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Readable failure messages for the math types.
inline void PrintTo(Vector2 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(Vector3 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(Quaternion q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    // Straight-line distance, so the tolerance bounds the whole error and not each component. A
    // NaN distance fails the comparison below and is reported as a failure.
    const float distance = (actual - expected).magnitude();
    if (distance <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is " << distance << " from "
                                         << ::testing::PrintToString(expected);
}

// Same orientation within a tolerance in degrees (q and -q are the same orientation).
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                               float degrees = 0.01f) {
    // Angle gives degrees, so the message can state the size of the error in the unit of the
    // tolerance.
    const float angle = Quaternion::Angle(actual, expected);
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is " << angle
                                         << " degrees from " << ::testing::PrintToString(expected);
}

}  // namespace engine
