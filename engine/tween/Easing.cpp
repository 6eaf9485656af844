/*
 * Turns linear progress into eased progress without keeping state, so equal inputs give equal
 * results. The Ease overload picks one formula by enum value; the helpers above it hold the shapes
 * that several cases share, and most InOut cases join a half-size In to a half-size Out at 0.5.
 * The curve overload leaves the shape to the curve and only rescales time. Progress is not clamped
 * here, so callers keep it within [0, 1].
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr float kHalfPi = Mathf::PI * 0.5f;
constexpr float kTwoPi = Mathf::PI * 2.f;

float Power(float t, int n) {
    float r = 1.f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

// In, Out and InOut of t^n.
float InPower(float t, int n) { return Power(t, n); }
// The In curve turned half a turn about (0.5, 0.5): t = 0.5 with n = 2 gives 1 - 0.25 = 0.75.
float OutPower(float t, int n) { return 1.f - Power(1.f - t, n); }
float InOutPower(float t, int n) {
    // The factor 2^(n-1) makes both halves meet at 0.5: for n = 3 it is 4, and 4 * 0.5^3 = 0.5.
    const float half = static_cast<float>(1 << (n - 1));
    return t < 0.5f ? half * Power(t, n) : 1.f - half * Power(1.f - t, n);
}

// Rounding can leave v a hair below zero at the end of an arc, where sqrt would return NaN.
float SafeSqrt(float v) { return std::sqrt(std::max(0.f, v)); }

// The quarter-period shift puts the sine at -1 when t is 1, so the formula arrives at 1. At t = 0
// it would leave about -0.0005, hence the pinned ends.
float InElastic(float t, float period) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    const float shift = period / 4.f;
    return -std::exp2(10.f * (t - 1.f)) * std::sin((t - 1.f - shift) * kTwoPi / period);
}

// Here the shift makes the formula start at 0. At t = 1 the decaying wave still adds about 0.0005,
// so the end is pinned to land exactly on 1.
float OutElastic(float t, float period) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    const float shift = period / 4.f;
    return std::exp2(-10.f * t) * std::sin((t - shift) * kTwoPi / period) + 1.f;
}

// Four parabolas, where n is d squared so that neighbours touch at 1. At t = 1/d the first gives
// 1; the second, centred on 1.5/d, gives 0.25 + 0.75 = 1 there and dips to 0.75 at its centre.
// Changing n or d alone breaks the joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Negative until t reaches s / (s + 1), about 0.63 for the standard overshoot; that is the pull
// backwards before the move.
float InBack(float t, float s) { return t * t * ((s + 1.f) * t - s); }
float OutBack(float t, float s) {
    const float u = t - 1.f;
    return u * u * ((s + 1.f) * u + s) + 1.f;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.f - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return 0.5f * (1.f - std::cos(Mathf::PI * t));
        case Ease::InQuad: return InPower(t, 2);
        case Ease::Unset:  // the default easing
        case Ease::OutQuad: return OutPower(t, 2);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        // 2^-10 is not zero, so the start is pinned; at t = 1 the exponent is 0 and the result is
        // 1 without help.
        case Ease::InExpo: return t <= 0.f ? 0.f : std::exp2(10.f * t - 10.f);
        case Ease::OutExpo: return t >= 1.f ? 1.f : 1.f - std::exp2(-10.f * t);
        case Ease::InOutExpo:
            if (t <= 0.f) return 0.f;
            if (t >= 1.f) return 1.f;
            return t < 0.5f ? 0.5f * std::exp2(20.f * t - 10.f) : 1.f - 0.5f * std::exp2(10.f - 20.f * t);
        case Ease::InCirc: return 1.f - SafeSqrt(1.f - t * t);
        case Ease::OutCirc: return SafeSqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * (1.f - SafeSqrt(1.f - 4.f * t * t))
                            : 0.5f * (SafeSqrt(1.f - (2.f - 2.f * t) * (2.f - 2.f * t)) + 1.f);
        case Ease::InElastic: return InElastic(t, kElasticPeriod);
        case Ease::OutElastic: return OutElastic(t, kElasticPeriod);
        case Ease::InOutElastic: {
            // Each half is the In or Out elastic squeezed into half the time, with the longer period.
            constexpr float period = kElasticPeriod * 1.5f;
            return t < 0.5f ? 0.5f * InElastic(2.f * t, period) : 0.5f + 0.5f * OutElastic(2.f * t - 1.f, period);
        }
        case Ease::InBack: return InBack(t, kBackOvershoot);
        case Ease::OutBack: return OutBack(t, kBackOvershoot);
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, which also halves its overshoot, so a larger s (about
            // 2.59) makes up for part of that.
            constexpr float s = kBackOvershoot * 1.525f;
            return t < 0.5f ? 0.5f * InBack(2.f * t, s) : 0.5f + 0.5f * OutBack(2.f * t - 1.f, s);
        }
        case Ease::InBounce: return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.f - OutBounce(1.f - 2.f * t)) : 0.5f * (1.f + OutBounce(2.f * t - 1.f));
    }
    return OutPower(t, 2);  // a number outside the list behaves like Unset
}

float Easing::Evaluate(const AnimationCurve& curve, float t) {
    // A curve whose last key is at 2 is sampled at 1 for t = 0.5. Without a positive end time t is
    // passed on unscaled.
    const float length = curve.endTime();
    return curve.Evaluate(length > 0.f ? t * length : t);
}

}  // namespace engine
