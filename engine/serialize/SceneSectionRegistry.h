#pragma once
#include <string>
#include <vector>

#include "engine/serialize/SceneLoader.h"

namespace engine {

// The object sections scene data may carry and the modules' handlers for them. "shape", "collider" and
// "rigidbody" are always known (their modules may not be built yet); other names become known when a
// module registers them. Sections are handled in this order: shape, collider, rigidbody, then the rest
// in the order of registration.
class SceneSectionRegistry {
public:
    static void Register(std::string name, SceneLoader::SectionHandler handler);
    static void Unregister(const std::string& name);  // the built-in names stay known, without a handler
    static bool IsSection(const std::string& name);
    static const SceneLoader::SectionHandler* Handler(const std::string& name);
    static std::vector<std::string> Names();
};

}  // namespace engine
