#include "tools/validate/ContentValidator.h"

#include <filesystem>
#include <set>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/serialize/ContentFolder.h"
#include "engine/serialize/PrefabLibrary.h"
#include "engine/serialize/SceneFiles.h"
#include "engine/serialize/SceneLoader.h"

namespace engine {

ContentValidator::Report ContentValidator::Run() {
    Report report;
    auto take = [&](const std::vector<std::string>& errors) {
        report.errors.insert(report.errors.end(), errors.begin(), errors.end());
    };

    std::vector<SceneBuildEntry> buildList;
    std::string error;
    if (!SceneFiles::ReadBuildList(buildList, error)) report.errors.push_back(error);
    std::set<std::string> listed;
    for (const SceneBuildEntry& entry : buildList) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(entry.path, ec))
            report.errors.push_back(ContentFolder::Display(SceneFiles::IndexPath()) + ": scene " +
                                    std::to_string(entry.buildIndex) + " '" + entry.name + "': no file " +
                                    ContentFolder::Display(entry.path));
    }

    World& world = *World::current;
    Scene& scene = world.CreateScene("validate", -1);
    world.SetActiveScene(&scene);
    LoadOptions options;
    options.validateOnly = true;
    PrefabLibrary::Clear();
    for (const std::string& path : SceneFiles::AllScenePaths()) {
        ++report.scenes;
        take(SceneLoader::LoadFile(path, scene, options).errors);
    }
    for (const std::string& prefab : PrefabLibrary::Names()) {
        ++report.prefabs;
        take(SceneLoader::InstantiatePrefab(prefab, nullptr, options).errors);
    }
    world.UnloadScene(scene);
    return report;
}

}  // namespace engine
