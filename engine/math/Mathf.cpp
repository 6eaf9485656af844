/*
 * Rounds, eases, wraps and steps scalars and angles without any state of its own. Repeat is the
 * base of the wrapping: PingPong and DeltaAngle use it, and the angle versions of lerp and move
 * use DeltaAngle. SmoothDamp keeps its speed in the caller's velocity, so the same variable must
 * come back each frame.
 */
#include "engine/math/Mathf.h"

namespace engine {

// nearbyint rounds in the current mode, which is round-half-to-even unless someone changed it.
float Mathf::Round(float v) { return std::nearbyint(v); }

int Mathf::RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) return 0.f;
    return Clamp01((value - a) / (b - a));
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // Eases both ends: t = 0.25 becomes 0.0625 * 2.5, about 0.156.
    t = t * t * (3.f - 2.f * t);
    return from + (to - from) * t;
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Landing on the target here prevents overshoot; a negative maxDelta skips this and moves
    // away.
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// Floor makes negatives wrap upwards: -30 over 360 gives 330. The clamp catches rounding just
// outside the range.
float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    // For t = 5 and length 3, Repeat over 6 leaves 5, and 3 - 2 gives 1.
    return length - Abs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20.
    if (delta > 180.f) delta -= 360.f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aims at the target's equivalent nearest to current, so the result can leave 0..360: 350
    // towards 10 by 15 gives 365.
    return MoveTowards(current, current + delta, maxDelta);
}

// Critically damped spring, integrated with a rational approximation of exp(-omega * dt)
// that stays stable for any frame length.
float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (deltaTime <= 0.f) return current;
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float maxChange = maxSpeed * smoothTime;
    // Limiting the gap limits the speed, since the spring pulls in proportion to it.
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float clampedTarget = current - change;

    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = clampedTarget + (change + temp) * decay;

    // Never pass the real target: arrive and stop instead.
    if ((target - current > 0.f) == (result > target)) {
        result = target;
        velocity = 0.f;
    }
    return result;
}

bool Mathf::Approximately(float a, float b) {
    // Near zero the relative tolerance vanishes, so the small fixed one takes over.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.f);
}

}  // namespace engine
