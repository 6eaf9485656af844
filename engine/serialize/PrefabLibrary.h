#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// The prefab files of content/prefabs/, each parsed once and kept: a prefab named "items/Rope" is the
// file content/prefabs/items/Rope.json. The loader expands them; this only reads and caches.
class PrefabLibrary {
public:
    static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;  // the item catalogue, the largest, is tens of KB

    // nullptr with `error` when the name is malformed, the file is missing or it is not JSON.
    static std::shared_ptr<const nlohmann::json> Get(const std::string& name, std::string& error);
    static std::string PathOf(const std::string& name);
    static bool IsValidName(const std::string& name);
    // Every prefab under content/prefabs, by name, sorted.
    static std::vector<std::string> Names();
    // Forgets the cached files (tests that write prefabs, a changed content folder).
    static void Clear();
};

}  // namespace engine
