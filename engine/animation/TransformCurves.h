#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class LoadContext;
class Transform;

// A local pose: what one animated transform receives.
struct TransformPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();

    static TransformPose Of(const Transform& transform);  // its local values
    static TransformPose Blend(const TransformPose& from, const TransformPose& to, float weight);
};

// Which parts of a pose a set of curves drives.
enum TransformChannel : uint8_t { kChannelPosition = 1, kChannelRotation = 2, kChannelScale = 4 };

// How keys are joined: smooth (Catmull-Rom inside, flat at both ends, so a cycle whose first and last
// keys match loops without a kink), linear, or constant (a step that holds each key until the next).
enum class KeyInterpolation { Smooth, Linear, Constant };

// Keyframed local position, rotation (Euler degrees, applied Z, X, then Y) and scale of one transform.
// Animator states, legacy clips and timeline transform tracks all drive transforms through this.
class TransformCurves {
public:
    AnimationCurve position[3];
    AnimationCurve euler[3];
    AnimationCurve scale[3];
    uint8_t channels = 0;  // TransformChannel bits that have keys
    KeyInterpolation interpolation = KeyInterpolation::Smooth;  // as last finished

    bool empty() const { return channels == 0; }
    float length() const;  // time of the last key of any channel
    // Overwrites the channels that have keys; the others keep what `pose` holds.
    void Sample(float time, TransformPose& pose) const;

    // Builds curves in code: add keys per channel in any order, then Finish to set the tangents.
    // False (and nothing added) when the channel already has a key at that time.
    bool AddKey(TransformChannel channel, float time, const Vector3& value);
    void Finish(KeyInterpolation interpolation);

    // Reads either form, reporting problems through the context:
    //   {"position": [[t, x, y, z], ...], "euler": [...], "scale": [...], "interpolation": "linear"}
    //   {"keys": [{"t": 0, "position": [x, y, z], "euler": [x, y, z], "scale": [x, y, z]}, ...],
    //    "interpolation": "smooth"}
    // `extraKeys` lists other keys the caller reads from the same object (they are not errors here).
    static void Read(TransformCurves& out, const nlohmann::json& json, LoadContext& context,
                     std::initializer_list<const char*> extraKeys = {});
    // The per-channel form, for debugging views.
    static nlohmann::json Write(const TransformCurves& curves);
};

}  // namespace engine
