/*
 * Turns a JSON shape section into a primitive type, a full-extent size vector and a material name.
 * Parse looks each key up in kForms, lets Numbers check the value against that entry's count, and
 * has SizeOf map the numbers to a Vector3. The first problem stops parsing with an error text, and
 * out may by then hold part of the result, so callers should use it only after true.
 */
#include "engine/render/ShapeSection.h"

#include <vector>

namespace engine {

namespace {

bool Numbers(const nlohmann::json& value, size_t count, std::vector<float>& out) {
    // A single dimension may be bare or in an array: 0.5 and [0.5] both pass for a sphere.
    if (count == 1 && value.is_number()) {
        out = {value.get<float>()};
        return out[0] >= 0.f;
    }
    if (!value.is_array() || value.size() != count) return false;
    out.clear();
    for (const auto& v : value) {
        if (!v.is_number() || v.get<float>() < 0.f) return false;
        out.push_back(v.get<float>());
    }
    return true;
}

// The count must cover each index SizeOf reads for the same type; expected completes Parse's error
// message.
struct Form {
    const char* key;
    PrimitiveType type;
    size_t count;
    const char* expected;
};
constexpr Form kForms[] = {
    {"box", PrimitiveType::Box, 3, "[width, height, depth]"},
    {"plane", PrimitiveType::Plane, 2, "[width, depth]"},
    {"quad", PrimitiveType::Quad, 2, "[width, height]"},
    {"sphere", PrimitiveType::Sphere, 1, "a radius"},
    {"cylinder", PrimitiveType::Cylinder, 2, "[radius, height]"},
    {"capsule", PrimitiveType::Capsule, 2, "[radius, height]"},
};

Vector3 SizeOf(PrimitiveType type, const std::vector<float>& n) {
    switch (type) {
        case PrimitiveType::Box: return {n[0], n[1], n[2]};
        case PrimitiveType::Plane: return {n[0], 0.f, n[1]};
        case PrimitiveType::Quad: return {n[0], n[1], 0.f};
        // Radii become diameters: a sphere of 0.5 gives (1, 1, 1), and a cylinder [0.5, 2] gives
        // (1, 2, 1).
        case PrimitiveType::Sphere: return {n[0] * 2.f, n[0] * 2.f, n[0] * 2.f};
        case PrimitiveType::Cylinder:
        case PrimitiveType::Capsule: return {n[0] * 2.f, n[1], n[0] * 2.f};
    }
    return Vector3::one();
}

}  // namespace

bool ShapeSection::Parse(const nlohmann::json& section, ShapeSection& out, std::string& error) {
    if (!section.is_object()) {
        error = "expected an object such as {\"box\": [1, 1, 1], \"material\": \"plaster\"}";
        return false;
    }
    const Form* found = nullptr;
    for (const auto& [key, value] : section.items()) {
        if (key == "material") {
            if (!value.is_string()) {
                error = "'material': expected a material name";
                return false;
            }
            out.material = value.get<std::string>();
            continue;
        }
        const Form* form = nullptr;
        for (const Form& f : kForms)
            if (key == f.key) form = &f;
        if (!form) {
            error = "'" + key + "': not a shape key (box, plane, quad, sphere, cylinder, capsule, material)";
            return false;
        }
        // found keeps the accepted entry, so a second primitive is refused by name and a section
        // with only a material fails after the loop.
        if (found) {
            error = "'" + key + "': a shape has one primitive, and '" + found->key + "' came first";
            return false;
        }
        std::vector<float> numbers;
        if (!Numbers(value, form->count, numbers)) {
            error = "'" + key + "': expected " + form->expected + " of non-negative numbers";
            return false;
        }
        out.shape = PrimitiveShape{form->type, SizeOf(form->type, numbers)};
        found = form;
    }
    if (!found) {
        error = "needs one of box, plane, quad, sphere, cylinder, capsule";
        return false;
    }
    return true;
}

}  // namespace engine
