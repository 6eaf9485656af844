#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Component.h"

namespace engine {

// The sections of an object ("shape", "collider"...) that no module has taken yet: checked to be objects
// and kept here, so a tool or a module that arrives later can still read what the designer wrote.
class SceneSections final : public Component {
public:
    std::map<std::string, nlohmann::json> sections;

    const nlohmann::json* Find(const std::string& name) const {
        auto it = sections.find(name);
        return it == sections.end() ? nullptr : &it->second;
    }
};

}  // namespace engine
