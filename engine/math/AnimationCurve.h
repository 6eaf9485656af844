#pragma once
#include <initializer_list>
#include <vector>

namespace engine {

// A key of an AnimationCurve: value at time, with slopes (value per second) on each side.
struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;   // slope arriving at this key
    float outTangent = 0.f;  // slope leaving this key
};

// A 1D curve of keys joined by cubic Hermite segments. Outside its keys it holds the first or the last
// value. An infinite tangent on either side of a segment makes it a step that keeps the left value.
class AnimationCurve {
public:
    std::vector<Keyframe> keys;  // sorted by time

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keyframes);
    explicit AnimationCurve(std::vector<Keyframe> keyframes);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    float Evaluate(float time) const;  // 0 for a curve without keys

    // Inserts in time order with flat tangents and returns the index, or -1 when a key already has that time.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    // Replaces key index (re-sorting it); returns its new index, or -1 for a bad index or a taken time.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);  // ignores a bad index
    // Sets both tangents of key index to the slope through its neighbours (Catmull-Rom style).
    void SmoothTangents(int index);

    int length() const { return static_cast<int>(keys.size()); }
    const Keyframe& operator[](int index) const { return keys[index]; }
    float startTime() const { return keys.empty() ? 0.f : keys.front().time; }
    float endTime() const { return keys.empty() ? 0.f : keys.back().time; }
};

}  // namespace engine
