/*
 * Reads the build list, looks up scene files on disk and gives SceneManager the functions to do
 * both. RegisterSerializeModule installs ReadBuildList, FindScene and Load as its loader; Load
 * leaves the building of objects to SceneLoader. No state is kept here, so the build list and the
 * folder are read afresh each time they are asked for.
 */
#include "engine/serialize/SceneFiles.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/serialize/ContentFolder.h"
#include "engine/serialize/JsonFile.h"
#include "engine/serialize/SceneLoader.h"
#include "engine/serialize/SerializeModule.h"

namespace engine {

std::string SceneFiles::IndexPath() { return ContentFolder::Path("scenes/index.json"); }

bool SceneFiles::ReadBuildList(std::vector<SceneBuildEntry>& list, std::string& error) {
    // Entries are appended as they pass, so after a failure the list still holds those before the
    // bad one: use it only when the result is true.
    list.clear();
    const std::string file = ContentFolder::Display(IndexPath());
    nlohmann::json index;
    if (!JsonFile::Read(IndexPath(), index, error, kMaxIndexBytes)) {
        error = file + ": " + error;
        return false;
    }
    // An index that is not an object takes the same path as one without "scenes": both give end().
    const auto scenes = index.is_object() ? index.find("scenes") : index.end();
    if (scenes == index.end() || !scenes->is_array()) {
        error = file + ": expected {\"scenes\": [{\"buildIndex\": 0, \"name\": ..., \"file\": ...}, ...]}";
        return false;
    }
    std::set<std::string> names;
    for (size_t i = 0; i < scenes->size(); ++i) {
        const nlohmann::json& entry = (*scenes)[i];
        const std::string where = file + ": scenes[" + std::to_string(i) + "]: ";
        const bool shaped = entry.is_object() && entry.contains("buildIndex") && entry["buildIndex"].is_number_integer() &&
                            entry.contains("name") && entry["name"].is_string() && entry.contains("file") &&
                            entry["file"].is_string();
        if (!shaped) {
            error = where + "expected {\"buildIndex\": <int>, \"name\": <text>, \"file\": <text>}";
            return false;
        }
        // The index must equal the position in the array, so the third entry has to say 2; gaps,
        // repeats and reordering all fail here.
        if (entry["buildIndex"].get<long long>() != static_cast<long long>(i)) {
            error = where + "build index " + entry["buildIndex"].dump() + " out of order (expected " + std::to_string(i) + ")";
            return false;
        }
        const std::string name = entry["name"].get<std::string>();
        if (!names.insert(name).second) {
            error = where + "the name '" + name + "' is listed twice";
            return false;
        }
        list.push_back(SceneBuildEntry{static_cast<int>(i), name, ContentFolder::Path("scenes/" + entry["file"].get<std::string>())});
    }
    return true;
}

std::string SceneFiles::FindScene(const std::string& name) {
    // The name becomes part of a path, so one with a slash or ".." anywhere, even "a..b", counts
    // as not found.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return {};
    const std::string path = ContentFolder::Path("scenes/" + name + ".json");
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path : std::string();
}

std::vector<std::string> SceneFiles::AllScenePaths() {
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    std::error_code ec;
    // With the error code, a missing folder gives an empty list instead of an exception; an error
    // midway ends the walk and keeps the paths found so far.
    for (auto it = fs::directory_iterator(ContentFolder::Path("scenes"), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() == ".json" && it->path().filename() != "index.json") paths.push_back(it->path().string());
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool SceneFiles::Load(const std::string& path, Scene& scene, std::vector<std::string>& errors) {
    LoadResult result = SceneLoader::LoadFile(path, scene);
    // Replaces whatever the caller had in errors, also on success.
    errors = std::move(result.errors);
    return result.ok;
}

void RegisterSerializeModule() {
    SceneManager::SetLoader(SceneManager::Loader{&SceneFiles::ReadBuildList, &SceneFiles::FindScene, &SceneFiles::Load});
}

}  // namespace engine
