#pragma once
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "engine/serialize/LoadContext.h"

namespace engine {

// Readers of the optional fields of the sound bank's JSON (groups, playlists, recipes). Each leaves
// `out` alone when the key is absent; a value of the wrong kind or out of range is reported on the
// key's field of `context` and the reader returns false.
bool ReadFloat(const nlohmann::json& object, const char* key, float& out, LoadContext& context, float lo,
               float hi);
bool ReadInt(const nlohmann::json& object, const char* key, int& out, LoadContext& context, int lo, int hi);
bool ReadBool(const nlohmann::json& object, const char* key, bool& out, LoadContext& context);
bool ReadText(const nlohmann::json& object, const char* key, std::string& out, LoadContext& context);
// "unknown field" for every key of `object` that `allowed` lacks.
bool CheckKeys(const nlohmann::json& object, LoadContext& context,
               std::initializer_list<std::string_view> allowed);
bool ExpectObject(const nlohmann::json& json, LoadContext& context);

// One of a few names: {"spatial": "3d"}.
template <class E>
bool ReadChoice(const nlohmann::json& object, const char* key, E& out, LoadContext& context,
                std::initializer_list<std::pair<const char*, E>> choices) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    FieldScope field(context, key);
    if (it->is_string()) {
        const std::string text = it->template get<std::string>();
        for (const auto& choice : choices)
            if (text == choice.first) {
                out = choice.second;
                return true;
            }
    }
    std::string message = "expected one of";
    for (const auto& choice : choices) message += std::string(" \"") + choice.first + "\"";
    context.Error(message);
    return false;
}

}  // namespace engine
