/*
 * Defines the length and the clamped blend on top of the header's inline operators.
 */
#include "engine/math/Vector4.h"

#include "engine/math/Mathf.h"

namespace engine {

float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

}  // namespace engine
