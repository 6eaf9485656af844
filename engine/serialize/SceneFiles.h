#pragma once
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"

namespace engine {

// The scene files of content/scenes/ and their build list, index.json:
//     {"scenes": [{"buildIndex": 0, "name": "Logo", "file": "Logo.json"}, ...]}
// Build indices start at 0 and follow each other; names are unique.
class SceneFiles {
public:
    static constexpr size_t kMaxIndexBytes = 256 * 1024;  // the build list: a line per scene
    static std::string IndexPath();
    static bool ReadBuildList(std::vector<SceneBuildEntry>& list, std::string& error);
    // content/scenes/<name>.json when that file exists, else "".
    static std::string FindScene(const std::string& name);
    // Every scene file of content/scenes (index.json aside), sorted.
    static std::vector<std::string> AllScenePaths();
    static bool Load(const std::string& path, Scene& scene, std::vector<std::string>& errors);
};

}  // namespace engine
