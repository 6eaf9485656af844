#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavSceneInputs.h"
#include "engine/navigation/NavSettings.h"

namespace engine {

struct NavBakeResult {
    bool ok = false;
    std::string error;  // why nothing was built
    NavMeshData data;   // data.problems lists what was skipped, each naming its object
    double seconds = 0.0;
};

// Builds the walkable surface of a scene with Recast: the static solid colliders are rasterised, the
// surface eroded by the agent's radius, every NavmeshCut footprint marked as an area of its own, the
// regions turned into convex polygons with a height detail mesh, and every ladder or OffMeshLink joined
// to the surface at both ends.
class NavBaker {
public:
    static NavBakeResult Bake(const NavSceneInputs& inputs, const NavSettings& settings);
    // Extracts the inputs of a scene document first; `sceneName` is recorded in the result ("scenes/X.json").
    static NavBakeResult Bake(const nlohmann::json& scene, const NavSettings& settings, const std::string& sceneName);
    // Reads the scene file and the settings, bakes and writes `navPath`; false with an error naming the file.
    static bool BakeFile(const std::string& scenePath, const std::string& navPath, const NavSettings& settings,
                         NavBakeResult& result);
};

}  // namespace engine
