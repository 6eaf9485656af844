/*
 * Converts component fields between JSON and C++ values, with one codec per type offering a name,
 * a Read and a Write. Reads pass through ReadNumber and ReadNumbers, which check type, count and
 * range and report problems to the LoadContext instead of throwing. The numeric codecs assign
 * their target only after the whole value has passed, so a bad entry leaves the field as it was.
 * Writes send floats through Tidy so that saved files stay readable.
 */
#include "engine/serialize/FieldCodec.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Floats written back as the shortest text that reads as the same float ("0.1", not 0.100000001).
double Tidy(float value) {
    char buffer[32];
    // Seven significant digits drop the noise that widening exposes: 0.1f becomes 0.10000000149 as
    // a double, prints as "0.1" and is parsed back as the double 0.1.
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return std::strtod(buffer, nullptr);
}

Json Numbers(std::initializer_list<float> values) {
    Json list = Json::array();
    for (float v : values) list.push_back(Tidy(v));
    return list;
}

// A key's tangent: a number, or "inf"/"-inf" for a stepped segment.
bool ReadTangent(float& out, const Json& json, LoadContext& context) {
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        // JSON has no literal for infinity, hence these two words. Other text falls through to
        // ReadNumber, which reports it as not being a number.
        if (text == "inf" || text == "-inf") {
            out = text == "inf" ? std::numeric_limits<float>::infinity()
                                : -std::numeric_limits<float>::infinity();
            return true;
        }
    }
    double number = 0;
    if (!ReadNumber(number, json, context)) return false;
    // The range is tested while the value is still a double, because converting one beyond float's
    // range is undefined behaviour.
    if (std::fabs(number) > std::numeric_limits<float>::max()) {
        context.Error("number out of range");
        return false;
    }
    out = static_cast<float>(number);
    return true;
}
}  // namespace

std::string FormatNumber(double value) {
    char text[32];
    // %g keeps six significant digits, so this text can lose precision: 1234567 becomes
    // "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string DescribeJson(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return json.get<bool>() ? "true" : "false";
        case Json::value_t::string:
            return "the text " + Log::Quote(json.get_ref<const std::string&>(), 40);
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "the number " + json.dump();
        case Json::value_t::array:
            return "a list of " + std::to_string(json.size());
        case Json::value_t::object:
            return "an object";
        // Reached by the JSON library's binary and discarded kinds, which have no form a content
        // file could use.
        default:
            return "an unusable value";
    }
}

void ReportExpected(LoadContext& context, std::string_view what, const Json& json) {
    context.Error("expected " + std::string(what) + ", got " + DescribeJson(json));
}

bool ReadNumber(double& out, const Json& json, LoadContext& context) {
    if (!json.is_number()) {
        ReportExpected(context, "a number", json);
        return false;
    }
    const double value = json.get<double>();
    if (!std::isfinite(value)) {
        context.Error("the number is not finite");
        return false;
    }
    out = value;
    return true;
}

// On failure the array may be partly filled: [1, "a", 3] stores the 1 before it fails. Callers
// therefore read into a local array and build the real value only when this returns true.
bool ReadNumbers(float* out, size_t count, const Json& json, LoadContext& context, std::string_view what) {
    if (!json.is_array() || json.size() != count) {
        ReportExpected(context, what, json);
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        // Checked here as well as in ReadNumber so that the message shows the whole expected form,
        // such as "[x, y, z]", and not just "a number".
        if (!json[i].is_number()) {
            ReportExpected(context, what, json);
            return false;
        }
        double value = 0;
        if (!ReadNumber(value, json[i], context)) return false;
        if (std::fabs(value) > std::numeric_limits<float>::max()) {
            context.Error("number out of range");
            return false;
        }
        out[i] = static_cast<float>(value);
    }
    return true;
}

std::string FieldCodec<bool>::Name() { return "bool"; }
void FieldCodec<bool>::Read(bool& out, const Json& json, LoadContext& context) {
    if (!json.is_boolean()) return ReportExpected(context, "true or false", json);
    out = json.get<bool>();
}
Json FieldCodec<bool>::Write(const bool& value) { return value; }

std::string FieldCodec<float>::Name() { return "float"; }
void FieldCodec<float>::Read(float& out, const Json& json, LoadContext& context) {
    double value = 0;
    if (!ReadNumber(value, json, context)) return;
    if (std::fabs(value) > std::numeric_limits<float>::max()) return context.Error("number out of range");
    out = static_cast<float>(value);
}
Json FieldCodec<float>::Write(const float& value) { return Tidy(value); }

std::string FieldCodec<double>::Name() { return "number"; }
void FieldCodec<double>::Read(double& out, const Json& json, LoadContext& context) {
    ReadNumber(out, json, context);
}
Json FieldCodec<double>::Write(const double& value) { return value; }

std::string FieldCodec<std::string>::Name() { return "text"; }
void FieldCodec<std::string>::Read(std::string& out, const Json& json, LoadContext& context) {
    if (!json.is_string()) return ReportExpected(context, "a text", json);
    out = json.get<std::string>();
}
Json FieldCodec<std::string>::Write(const std::string& value) { return value; }

std::string FieldCodec<Vector2>::Name() { return "Vector2"; }
void FieldCodec<Vector2>::Read(Vector2& out, const Json& json, LoadContext& context) {
    float v[2];
    if (ReadNumbers(v, 2, json, context, "[x, y]")) out = Vector2(v[0], v[1]);
}
Json FieldCodec<Vector2>::Write(const Vector2& value) { return Numbers({value.x, value.y}); }

std::string FieldCodec<Vector3>::Name() { return "Vector3"; }
void FieldCodec<Vector3>::Read(Vector3& out, const Json& json, LoadContext& context) {
    float v[3];
    if (ReadNumbers(v, 3, json, context, "[x, y, z]")) out = Vector3(v[0], v[1], v[2]);
}
Json FieldCodec<Vector3>::Write(const Vector3& value) { return Numbers({value.x, value.y, value.z}); }

std::string FieldCodec<Vector4>::Name() { return "Vector4"; }
void FieldCodec<Vector4>::Read(Vector4& out, const Json& json, LoadContext& context) {
    float v[4];
    if (ReadNumbers(v, 4, json, context, "[x, y, z, w]")) out = Vector4(v[0], v[1], v[2], v[3]);
}
Json FieldCodec<Vector4>::Write(const Vector4& value) {
    return Numbers({value.x, value.y, value.z, value.w});
}

std::string FieldCodec<Quaternion>::Name() { return "rotation"; }
void FieldCodec<Quaternion>::Read(Quaternion& out, const Json& json, LoadContext& context) {
    float v[4];
    // The length picks the form: four numbers are raw quaternion components, anything else goes to
    // the Euler path, whose error message names both forms.
    if (json.is_array() && json.size() == 4) {
        if (ReadNumbers(v, 4, json, context, "[x, y, z] Euler degrees or [x, y, z, w]"))
            out = Quaternion(v[0], v[1], v[2], v[3]);
        return;
    }
    if (ReadNumbers(v, 3, json, context, "[x, y, z] Euler degrees or [x, y, z, w]"))
        out = Quaternion::Euler(v[0], v[1], v[2]);
}
Json FieldCodec<Quaternion>::Write(const Quaternion& value) {
    // Rotations are written as three Euler angles, so one that was read from four components
    // changes form when it is saved.
    const Vector3 euler = value.eulerAngles();
    return Numbers({euler.x, euler.y, euler.z});
}

std::string FieldCodec<Color>::Name() { return "Color"; }
void FieldCodec<Color>::Read(Color& out, const Json& json, LoadContext& context) {
    constexpr const char* kForm = "a colour [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"";
    if (json.is_string()) {
        if (!Color::FromHex(json.get_ref<const std::string&>(), out)) ReportExpected(context, kForm, json);
        return;
    }
    // Alpha starts at 1 and survives a three-number list, so [1, 0, 0] gives an opaque red.
    float v[4] = {0.f, 0.f, 0.f, 1.f};
    // Anything but a four-element list asks for three numbers, which makes ReadNumbers reject and
    // report wrong types and lengths.
    const size_t count = json.is_array() && json.size() == 4 ? 4 : 3;
    if (ReadNumbers(v, count, json, context, kForm)) out = Color(v[0], v[1], v[2], v[3]);
}
Json FieldCodec<Color>::Write(const Color& value) { return Numbers({value.r, value.g, value.b, value.a}); }

std::string FieldCodec<Rect>::Name() { return "Rect"; }
void FieldCodec<Rect>::Read(Rect& out, const Json& json, LoadContext& context) {
    float v[4];
    if (ReadNumbers(v, 4, json, context, "[x, y, width, height]")) out = Rect(v[0], v[1], v[2], v[3]);
}
Json FieldCodec<Rect>::Write(const Rect& value) {
    return Numbers({value.x, value.y, value.width, value.height});
}

std::string FieldCodec<AnimationCurve>::Name() { return "AnimationCurve"; }
void FieldCodec<AnimationCurve>::Read(AnimationCurve& out, const Json& json, LoadContext& context) {
    const Json* keys = &json;
    if (json.is_object()) {
        // Requiring exactly one member means a misspelt or extra name is reported and not silently
        // ignored.
        if (json.size() != 1 || !json.contains("keys"))
            return context.Error(
                "a curve object has only \"keys\": [[time, value, inTangent, outTangent], ...]");
        keys = &json["keys"];
    }
    if (!keys->is_array())
        return ReportExpected(context, "a curve [[time, value, inTangent, outTangent], ...]", json);
    std::vector<Keyframe> frames;
    for (size_t i = 0; i < keys->size(); ++i) {
        // Adds the key's index, such as "[2]", to the context for this pass of the loop, so errors
        // point at the failing key.
        FieldScope scope(context, "[" + std::to_string(i) + "]");
        const Json& key = (*keys)[i];
        if (!key.is_array() || (key.size() != 2 && key.size() != 4)) {
            ReportExpected(context, "a key [time, value] or [time, value, inTangent, outTangent]", key);
            return;
        }
        double time = 0, value = 0;
        Keyframe frame;
        if (!ReadNumber(time, key[0], context) || !ReadNumber(value, key[1], context)) return;
        frame.time = static_cast<float>(time);
        frame.value = static_cast<float>(value);
        if (key.size() == 4 && (!ReadTangent(frame.inTangent, key[2], context) ||
                                !ReadTangent(frame.outTangent, key[3], context)))
            return;
        // Times are compared after narrowing to float, so 1.0 and 1.00000001, distinct in the
        // file, count as equal and are refused.
        if (!frames.empty() && frame.time <= frames.back().time)
            return context.Error("curve keys must be in increasing time order");
        frames.push_back(frame);
    }
    // Reached only when every key has passed, so an error midway leaves the old curve in place. An
    // empty list gives a curve without keys.
    out = AnimationCurve(std::move(frames));
}
Json FieldCodec<AnimationCurve>::Write(const AnimationCurve& value) {
    Json keys = Json::array();
    auto tangent = [](float t) -> Json {
        // Infinity has to be written as text because the JSON library would output it as null.
        // ReadTangent turns the same two words back into infinities.
        if (std::isinf(t)) return t > 0 ? "inf" : "-inf";
        return Tidy(t);
    };
    for (const Keyframe& key : value.keys)
        keys.push_back(
            Json::array({Tidy(key.time), Tidy(key.value), tangent(key.inTangent), tangent(key.outTangent)}));
    return keys;
}

}  // namespace engine
