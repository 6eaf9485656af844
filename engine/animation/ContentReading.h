#pragma once
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/serialize/FieldCodec.h"

namespace engine::content_reading {

// Small readers shared by the animation content parsers (animators, clips, timeline tracks). Each
// reports through the context, under the field's name, so messages name the file and the field path.

// Reports every key of `object` that is not in `allowed`.
inline void CheckKeys(const nlohmann::json& object, std::initializer_list<const char*> allowed, LoadContext& context) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const char* name : allowed) known = known || key == name;
        if (known) continue;
        std::string list;
        for (const char* name : allowed) list += (list.empty() ? "" : ", ") + std::string(name);
        FieldScope scope(context, key);
        context.Error("unknown field (expected one of: " + list + ")");
    }
}

// Reads object[key] into out when present; true when it was present and read without errors.
template <class T>
bool ReadOptional(T& out, const nlohmann::json& object, const char* key, LoadContext& context) {
    const auto found = object.find(key);
    if (found == object.end()) return false;
    FieldScope scope(context, key);
    const size_t before = context.errors().size();
    FieldCodec<T>::Read(out, *found, context);
    return context.errors().size() == before;
}

// Like ReadOptional, but a missing key is an error.
template <class T>
bool ReadRequired(T& out, const nlohmann::json& object, const char* key, LoadContext& context) {
    if (!object.contains(key)) {
        context.Error(std::string("missing field '") + key + "'");
        return false;
    }
    return ReadOptional(out, object, key, context);
}

}  // namespace engine::content_reading
