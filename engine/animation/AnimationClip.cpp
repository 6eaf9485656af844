/*
 * Converts clips between JSON and memory. ReadField takes either form: an object goes to Read, a
 * string is looked up in the animation library. Write reverses this, giving the bare name for a
 * clip that came from the library and a full object otherwise.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/ContentReading.h"
#include "engine/serialize/FieldCodec.h"

namespace engine {

using namespace content_reading;

void AnimationClip::Read(AnimationClip& out, const nlohmann::json& json, LoadContext& context,
                         const std::string& fileName) {
    // Clears whatever the clip held, so nothing from an earlier read survives.
    out = AnimationClip{};
    if (!json.is_object()) return ReportExpected(context, "a clip {\"name\": ..., \"curves\": {...}}", json);
    CheckKeys(json, {"notes", "name", "length", "wrapMode", "curves"}, context);
    if (!ReadOptional(out.name, json, "name", context)) out.name = fileName;
    if (out.name.empty()) {
        FieldScope scope(context, "name");
        // Reading goes on after this error, so later problems in the same clip are reported too.
        context.Error("a clip needs a name");
    }
    ReadOptional(out.wrapMode, json, "wrapMode", context);
    if (json.contains("curves")) {
        FieldScope scope(context, "curves");
        const auto& curves = json["curves"];
        if (!curves.is_object()) {
            ReportExpected(context, "{\"child/path\": {\"position\": [...], ...}}", curves);
        } else {
            for (const auto& [path, value] : curves.items()) {
                // An empty path is shown as a pair of quotes, so errors about the object itself
                // still name a place.
                FieldScope bone(context, path.empty() ? std::string("\"\"") : path);
                Binding binding;
                binding.path = path;
                TransformCurves::Read(binding.curves, value, context);
                out.curves.push_back(std::move(binding));
            }
        }
    }
    // Needs the curves read first. Bindings lasting 1.5 and 2.5 seconds give 2.5, but a length in
    // the JSON wins, even a shorter one.
    float keysLength = 0.f;
    for (const Binding& binding : out.curves) keysLength = std::max(keysLength, binding.curves.length());
    if (!ReadOptional(out.length, json, "length", context)) out.length = keysLength;
    if (out.length <= 0.f) context.Error("a clip lasts more than 0 seconds (give \"length\" or keys after 0)");
}

void AnimationClip::ReadField(AnimationClip& out, const nlohmann::json& json, LoadContext& context) {
    if (!json.is_string()) return Read(out, json, context);
    const std::string& name = json.get_ref<const std::string&>();
    std::string error;
    const auto clip = AnimationLibrary::Clip(name, &error);
    if (!clip) return context.Error(error);
    out = *clip;
    // Set after the copy, which would otherwise overwrite it.
    out.contentName = name;
}

nlohmann::json AnimationClip::Write(const AnimationClip& clip) {
    // Only the name is written for a library clip, so changes made to this copy do not reach the
    // output.
    if (!clip.contentName.empty()) return clip.contentName;
    nlohmann::json curves = nlohmann::json::object();
    for (const Binding& binding : clip.curves) curves[binding.path] = TransformCurves::Write(binding.curves);
    return {{"name", clip.name},
            {"length", clip.length},
            {"wrapMode", FieldCodec<AnimationWrapMode>::Write(clip.wrapMode)},
            {"curves", std::move(curves)}};
}

}  // namespace engine
