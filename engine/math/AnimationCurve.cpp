/*
 * Evaluates and edits a curve held as a time-sorted vector of keys. Evaluate finds the segment
 * around a time by binary search and blends its two ends with a cubic, so every edit has to keep
 * the order. The constructor sorts, AddKey inserts at the lower bound, and MoveKey erases the key
 * and goes back through AddKey. Code that writes to the public vector directly must keep the order
 * itself.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool EarlierThan(const Keyframe& key, float time) { return key.time < time; }

// Cubic Hermite on s in [0, 1] with end slopes already scaled to the segment's duration.
float Hermite(float p0, float m0, float p1, float m1, float s) {
    const float s2 = s * s;
    const float s3 = s2 * s;
    // The four weights are 1, 0, 0, 0 at s = 0 and 0, 0, 1, 0 at s = 1, so the curve passes
    // through both key values.
    return (2.f * s3 - 3.f * s2 + 1.f) * p0 + (s3 - 2.f * s2 + s) * m0 + (-2.f * s3 + 3.f * s2) * p1 +
           (s3 - s2) * m1;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keyframes)
    : AnimationCurve(std::vector<Keyframe>(keyframes)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {
    // A stable sort keeps keys of equal time in the order given; such duplicates can enter here,
    // though AddKey refuses them.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would make the slope below divide by zero, so the curve shrinks to one key.
    if (timeStart == timeEnd) return AnimationCurve{{timeStart, valueStart}};
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // With both inner tangents equal to the slope the cubic becomes a straight line: from (0, 0)
    // to (2, 10) the slope is 5 and time 1 gives 5.
    return AnimationCurve{{timeStart, valueStart, 0.f, slope}, {timeEnd, valueEnd, slope, 0.f}};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{{timeStart, valueStart}};
    // Flat tangents reduce the blend to 3s² - 2s³, so a quarter of the time covers about 0.156 of
    // the rise.
    return AnimationCurve{{timeStart, valueStart}, {timeEnd, valueEnd}};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve{{timeStart, value}};
    return AnimationCurve{{timeStart, value}, {timeEnd, value}};
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.f;
    // Once these two returns are passed, a numeric time lies strictly between the first and last
    // keys, so the search has a key on both sides.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;

    // First key strictly after time; keys[right - 1] is at or before it.
    const auto right = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& k0 = *(right - 1);
    const Keyframe& k1 = *right;
    const float duration = k1.time - k0.time;
    if (duration <= 0.f) return k1.value;

    // Tangents are per second while s runs over the whole segment: a slope of 3 across 0.5 seconds
    // becomes 1.5.
    const float m0 = k0.outTangent * duration;
    const float m1 = k1.inTangent * duration;
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;  // stepped key
    return Hermite(k0.value, m0, k1.value, m1, (time - k0.time) / duration);
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::lower_bound(keys.begin(), keys.end(), key.time, EarlierThan);
    if (at != keys.end() && at->time == key.time) return -1;
    const auto index = at - keys.begin();
    keys.insert(at, key);
    return static_cast<int>(index);
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    const Keyframe previous = keys[index];
    // Erased first so that a key keeping its own time does not collide with itself. With keys at
    // 0, 1 and 2, moving index 0 to time 1.5 returns 1.
    keys.erase(keys.begin() + index);
    const int moved = AddKey(key);
    if (moved < 0) keys.insert(keys.begin() + index, previous);  // time taken: leave the curve as it was
    return moved;
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys.erase(keys.begin() + index);
}

void AnimationCurve::SmoothTangents(int index) {
    if (index < 0 || index >= length() || length() < 2) return;
    // An end key stands in for its missing neighbour, giving a one-sided slope. For (0, 0), (1,
    // 4), (2, 2) the middle key gets 1 and the first gets 4.
    const Keyframe& before = keys[index > 0 ? index - 1 : index];
    const Keyframe& after = keys[index + 1 < length() ? index + 1 : index];
    const float slope = (after.value - before.value) / (after.time - before.time);
    keys[index].inTangent = slope;
    keys[index].outTangent = slope;
}

}  // namespace engine
