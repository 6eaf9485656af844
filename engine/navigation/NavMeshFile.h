#pragma once
#include <memory>
#include <string>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavSettings.h"

namespace engine {

struct NavMeshLoad {
    std::unique_ptr<NavMesh> mesh;
    std::string error;  // names the file: "nav/Barrio.nav.json is stale: ..."
    bool ok() const { return mesh != nullptr; }
};

// The baked files of content/nav/ and their freshness: a bake belongs to one scene file, and it is
// stale when the scene's navigation inputs (or the bake settings) no longer hash to what it records.
class NavMeshFile {
public:
    static constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;   // a baked mesh of a large map
    static constexpr size_t kMaxSettingsBytes = 64 * 1024;      // a handful of numbers
    // content/nav/<scene file name without .json>.nav.json
    static std::string PathForScene(const std::string& scenePath);
    static std::string SettingsPath();  // content/nav/settings.json
    // The bake settings; a missing settings file means the defaults.
    static bool ReadSettings(const std::string& path, NavSettings& out, std::string& error);

    // Reads a baked file; false with an error naming it when it is missing or malformed.
    static bool Read(const std::string& navPath, NavMeshData& out, std::string& error);
    // The hash the scene file has now, or false with an error naming the scene file.
    static bool SceneHash(const std::string& scenePath, const NavSettings& settings, std::string& hash,
                          std::string& error);
    // Reads `navPath`, checks it against `scenePath` with the settings of `settingsPath`, and builds the mesh.
    static NavMeshLoad Load(const std::string& navPath, const std::string& scenePath,
                            const std::string& settingsPath = SettingsPath());
};

}  // namespace engine
