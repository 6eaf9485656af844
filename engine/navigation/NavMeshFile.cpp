/*
 * Finds a scene's baked navigation file, reads it and decides whether it still fits the scene.
 * Load chains the steps: it reads the bake, then the settings, then hashes the scene with those
 * settings, and builds a NavMesh only when that hash equals the one stored in the bake. The first
 * step that fails leaves its message in the result's error and the mesh null, so ok() is false.
 */
#include "engine/navigation/NavMeshFile.h"

#include <filesystem>

#include "engine/navigation/NavSceneInputs.h"
#include "engine/serialize/ContentFolder.h"
#include "engine/serialize/JsonFile.h"
#include "engine/serialize/SceneLoader.h"

namespace engine {

// Only the file name counts: "scenes/Barrio.json" gives "nav/Barrio.nav.json". Scenes in different
// folders must therefore not share a file name, or they would share one bake.
std::string NavMeshFile::PathForScene(const std::string& scenePath) {
    return ContentFolder::Path("nav/" + std::filesystem::path(scenePath).stem().string() + ".nav.json");
}

std::string NavMeshFile::SettingsPath() { return ContentFolder::Path("nav/settings.json"); }

bool NavMeshFile::ReadSettings(const std::string& path, NavSettings& out, std::string& error) {
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as missing.
    // `out` is reset so that a caller's earlier values do not survive.
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        out = NavSettings{};
        return true;
    }
    nlohmann::json json;
    std::string problem;
    // A settings file that exists but cannot be read or parsed is an error, not a reason to use
    // the defaults.
    if (!JsonFile::Read(path, json, problem, kMaxSettingsBytes) || !NavSettings::FromJson(json, out, problem)) {
        error = ContentFolder::Display(path) + ": " + problem;
        return false;
    }
    return true;
}

bool NavMeshFile::Read(const std::string& navPath, NavMeshData& out, std::string& error) {
    const std::string shown = ContentFolder::Display(navPath);
    std::error_code ec;
    if (!std::filesystem::exists(navPath, ec)) {
        error = shown + " is missing: bake the scene with tools/navbake";
        return false;
    }
    nlohmann::json json;
    std::string problem;
    if (!JsonFile::Read(navPath, json, problem, kMaxFileBytes)) {
        error = shown + " is malformed: " + problem;
        return false;
    }
    if (!NavMeshData::FromJson(json, out, problem)) {
        error = shown + " is malformed: " + problem;
        return false;
    }
    return true;
}

bool NavMeshFile::SceneHash(const std::string& scenePath, const NavSettings& settings, std::string& hash,
                            std::string& error) {
    nlohmann::json scene;
    std::string problem;
    if (!JsonFile::Read(scenePath, scene, problem, SceneLoader::kMaxFileBytes)) {
        error = ContentFolder::Display(scenePath) + ": " + problem;
        return false;
    }
    // The settings go into the extraction along with the scene, so the hash must be taken with the
    // same settings as the bake.
    const NavSceneInputs inputs = NavSceneInputs::Extract(scene, settings);
    if (!inputs.valid) {
        // Only the first problem is reported, and the fallback text covers an invalid result that
        // lists none.
        error = ContentFolder::Display(scenePath) + ": " + (inputs.problems.empty() ? "not a scene" : inputs.problems[0]);
        return false;
    }
    hash = inputs.hash;
    return true;
}

NavMeshLoad NavMeshFile::Load(const std::string& navPath, const std::string& scenePath,
                              const std::string& settingsPath) {
    NavMeshLoad result;
    NavMeshData data;
    if (!Read(navPath, data, result.error)) return result;
    NavSettings settings;
    if (!ReadSettings(settingsPath, settings, result.error)) return result;
    std::string hash;
    if (!SceneHash(scenePath, settings, hash, result.error)) return result;
    // This comparison has to come before the move below, which hands the bake's content over to
    // the mesh.
    if (hash != data.inputHash) {
        result.error = ContentFolder::Display(navPath) + " is stale: " + ContentFolder::Display(scenePath) +
                       " or the bake settings changed since it was baked (bake again with tools/navbake)";
        return result;
    }
    result.mesh = std::make_unique<NavMesh>(std::move(data));
    return result;
}

}  // namespace engine
