/*
 * Holds keyframed position, rotation and scale as three per-axis curves for each channel, and
 * converts them from and to JSON. Read gathers keys through AddKey and ends with Finish, which
 * computes tangents once all neighbours are known; Sample then evaluates the channels whose bit is
 * set. AddKey gives the three axes of a channel the same key times, and Write depends on that when
 * it pairs them by index. Code that builds curves by hand follows the same order: AddKey, then
 * Finish.
 */
#include "engine/animation/TransformCurves.h"

#include <algorithm>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/serialize/FieldCodec.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Returns the first of the channel's three axis curves, indexed x, y, z. A value that is not a
// single channel bit falls through to position.
AnimationCurve* CurvesOf(TransformCurves& curves, TransformChannel channel) {
    switch (channel) {
        case kChannelPosition: return curves.position;
        case kChannelRotation: return curves.euler;
        case kChannelScale: return curves.scale;
    }
    return curves.position;
}

Vector3 Evaluate(const AnimationCurve (&curves)[3], float time) {
    return {curves[0].Evaluate(time), curves[1].Evaluate(time), curves[2].Evaluate(time)};
}

// Overwrites the tangents of the whole curve from its key times and values, so it can be run again
// with another mode.
void SetTangents(AnimationCurve& curve, KeyInterpolation interpolation) {
    auto& keys = curve.keys;
    const int n = static_cast<int>(keys.size());
    for (int i = 0; i < n; ++i) {
        Keyframe& key = keys[i];
        switch (interpolation) {
            case KeyInterpolation::Constant:
                // An infinite slope marks a step rather than a ramp.
                key.inTangent = key.outTangent = std::numeric_limits<float>::infinity();
                break;
            case KeyInterpolation::Linear: {
                // The division needs distinct key times, which AddKey ensures by refusing a
                // duplicate. Keys (0, 0), (2, 4) and (4, 2) give the middle key an in-tangent of 2
                // and an out-tangent of -1; the outer sides of the end keys get 0.
                auto slope = [&](int a, int b) { return (keys[b].value - keys[a].value) / (keys[b].time - keys[a].time); };
                key.inTangent = i > 0 ? slope(i - 1, i) : 0.f;
                key.outTangent = i + 1 < n ? slope(i, i + 1) : 0.f;
                break;
            }
            case KeyInterpolation::Smooth:
                // A lone key is both first and last, so it takes this branch and SmoothTangents is
                // called only for keys with a neighbour on both sides.
                if (i == 0 || i == n - 1)
                    key.inTangent = key.outTangent = 0.f;
                else
                    curve.SmoothTangents(i);
                break;
        }
    }
}

// Shared by both readers and by Write, so the names accepted and the names written stay the same.
const struct {
    const char* name;
    TransformChannel channel;
} kChannelNames[] = {{"position", kChannelPosition}, {"euler", kChannelRotation}, {"scale", kChannelScale}};

bool ReadInterpolation(KeyInterpolation& out, const Json& json, LoadContext& context) {
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        // The comma operator assigns first and then returns true. On failure `out` is untouched,
        // which leaves the caller's default in force.
        if (text == "smooth") return out = KeyInterpolation::Smooth, true;
        if (text == "linear") return out = KeyInterpolation::Linear, true;
        if (text == "constant") return out = KeyInterpolation::Constant, true;
    }
    ReportExpected(context, "\"smooth\", \"linear\" or \"constant\"", json);
    return false;
}

// [[t, x, y, z], ...] for one channel.
void ReadChannelKeys(TransformCurves& out, TransformChannel channel, const Json& json, LoadContext& context) {
    if (!json.is_array()) return ReportExpected(context, "a list of keys [time, x, y, z]", json);
    for (size_t i = 0; i < json.size(); ++i) {
        FieldScope scope(context, "[" + std::to_string(i) + "]");
        float key[4];
        // A malformed key ends the channel and keeps the keys read before it, whereas a duplicate
        // time is reported and reading goes on.
        if (!ReadNumbers(key, 4, json[i], context, "a key [time, x, y, z]")) return;
        if (!out.AddKey(channel, key[0], {key[1], key[2], key[3]})) context.Error("two keys share a time");
    }
}

// [{"t": 0, "position": [...], ...}, ...]: each key sets the channels it names.
void ReadKeyObjects(TransformCurves& out, const Json& json, LoadContext& context) {
    if (!json.is_array()) return ReportExpected(context, "a list of keys {\"t\": ..., \"position\": [...]}", json);
    for (size_t i = 0; i < json.size(); ++i) {
        FieldScope scope(context, "[" + std::to_string(i) + "]");
        const Json& key = json[i];
        if (!key.is_object() || !key.contains("t")) {
            ReportExpected(context, "a key {\"t\": time, \"position\": [x, y, z], ...}", key);
            return;
        }
        // Read ahead of the loop because the channels need it and the library's default object
        // iterates in name order, which puts "t" after "euler", "position" and "scale".
        double time = 0;
        {
            FieldScope at(context, "t");
            if (!ReadNumber(time, key["t"], context)) return;
        }
        // No structured bindings here: clang 14 (the browser build) cannot capture them in lambdas.
        for (const auto& item : key.items()) {
            const std::string& name = item.key();
            const auto& value = item.value();
            if (name == "t") continue;
            FieldScope field(context, name);
            const auto* channel = std::find_if(std::begin(kChannelNames), std::end(kChannelNames),
                                               [&](const auto& c) { return name == c.name; });
            // An unknown name costs only that field; the key's other channels are still read.
            if (channel == std::end(kChannelNames)) {
                context.Error("unknown key field (a key has t, position, euler, scale)");
                continue;
            }
            float v[3];
            // The second test runs only when the numbers were readable, so one bad value is not
            // reported twice. Duplicates are judged per channel: two key objects may share a time
            // if they name different channels.
            if (ReadNumbers(v, 3, value, context, "[x, y, z]") &&
                !out.AddKey(channel->channel, static_cast<float>(time), {v[0], v[1], v[2]}))
                context.Error("two keys share a time");
        }
    }
}

}  // namespace

TransformPose TransformPose::Of(const Transform& transform) {
    return {transform.localPosition(), transform.localRotation(), transform.localScale()};
}

// Position and scale extrapolate outside 0 to 1: from 0 to 10 with weight 1.2 gives 12. Rotation
// goes through Slerp instead.
TransformPose TransformPose::Blend(const TransformPose& from, const TransformPose& to, float weight) {
    return {Vector3::LerpUnclamped(from.position, to.position, weight),
            Quaternion::Slerp(from.rotation, to.rotation, weight),
            Vector3::LerpUnclamped(from.scale, to.scale, weight)};
}

// Starting at 0 keeps the result from being negative, even if all keys lie before time 0.
float TransformCurves::length() const {
    float end = 0.f;
    for (int axis = 0; axis < 3; ++axis)
        end = std::max({end, position[axis].endTime(), euler[axis].endTime(), scale[axis].endTime()});
    return end;
}

void TransformCurves::Sample(float time, TransformPose& pose) const {
    if (channels & kChannelPosition) pose.position = Evaluate(position, time);
    // The angles are interpolated per axis and only then turned into a quaternion, so linear keys
    // from 0 to 360 degrees make a full turn, where blending the end rotations would not move at
    // all.
    if (channels & kChannelRotation) pose.rotation = Quaternion::Euler(Evaluate(euler, time));
    if (channels & kChannelScale) pose.scale = Evaluate(scale, time);
}

bool TransformCurves::AddKey(TransformChannel channel, float time, const Vector3& value) {
    AnimationCurve* curves = CurvesOf(*this, channel);
    // The x curve decides for all three. Keys are added to the axes together, so a time free on x
    // is free on y and z, and a refusal leaves nothing half added.
    if (curves[0].AddKey(time, value.x) < 0) return false;
    curves[1].AddKey(time, value.y);
    curves[2].AddKey(time, value.z);
    // Set only after a key went in. Sample, empty and Write go by this bit, so keys put straight
    // into the curves without it are ignored.
    channels |= channel;
    return true;
}

void TransformCurves::Finish(KeyInterpolation interpolation) {
    this->interpolation = interpolation;
    for (int axis = 0; axis < 3; ++axis) {
        SetTangents(position[axis], interpolation);
        SetTangents(euler[axis], interpolation);
        SetTangents(scale[axis], interpolation);
    }
}

void TransformCurves::Read(TransformCurves& out, const Json& json, LoadContext& context,
                           std::initializer_list<const char*> extraKeys) {
    // Clears old content first, so input that is not an object leaves empty curves rather than
    // stale ones.
    out = TransformCurves{};
    if (!json.is_object()) return ReportExpected(context, "curves {\"position\": [[t, x, y, z], ...], ...}", json);
    // Held back until the loop ends, since the tangents need the complete set of keys wherever the
    // mode appears among the fields.
    KeyInterpolation interpolation = KeyInterpolation::Smooth;
    for (const auto& item : json.items()) {
        const std::string& name = item.key();
        const auto& value = item.value();
        FieldScope field(context, name);
        if (name == "interpolation") {
            ReadInterpolation(interpolation, value, context);
        } else if (name == "keys") {
            ReadKeyObjects(out, value, context);
        } else if (const auto* channel = std::find_if(std::begin(kChannelNames), std::end(kChannelNames),
                                                      [&](const auto& c) { return name == c.name; });
                   channel != std::end(kChannelNames)) {
            ReadChannelKeys(out, channel->channel, value, context);
        } else if (std::none_of(extraKeys.begin(), extraKeys.end(),
                                [&](const char* extra) { return name == extra; })) {
            context.Error("unknown field (curves have position, euler, scale, keys, interpolation)");
        }
    }
    // Runs after errors too, so keys that were read in part still get tangents.
    out.Finish(interpolation);
}

nlohmann::json TransformCurves::Write(const TransformCurves& curves) {
    Json out = Json::object();
    for (const auto& named : kChannelNames) {
        if (!(curves.channels & named.channel)) continue;
        // The cast only lets CurvesOf serve a const object; nothing is changed through the
        // pointer.
        const AnimationCurve* axes = CurvesOf(const_cast<TransformCurves&>(curves), named.channel);
        Json keys = Json::array();
        for (size_t i = 0; i < axes[0].keys.size(); ++i)
            keys.push_back({axes[0].keys[i].time, axes[0].keys[i].value, axes[1].keys[i].value, axes[2].keys[i].value});
        out[named.name] = std::move(keys);
    }
    // Indexed by the enum's value, so the order must match KeyInterpolation.
    static const char* const kInterpolationNames[] = {"smooth", "linear", "constant"};
    out["interpolation"] = kInterpolationNames[static_cast<int>(curves.interpolation)];
    return out;
}

}  // namespace engine
