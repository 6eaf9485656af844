/*
 * Entry points for loading scenes and prefabs; the work is done by a SceneBuilder made for the one
 * call. Each load first expands its source into descriptions, then calls Build, which creates the
 * objects. LoadFile only adds reading and parsing before LoadDocument, and the section functions
 * forward to SceneSectionRegistry.
 */
#include "engine/serialize/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/serialize/ContentFolder.h"
#include "engine/serialize/JsonFile.h"
#include "engine/serialize/SceneBuilder.h"
#include "engine/serialize/SceneSectionRegistry.h"

namespace engine {

void SceneLoader::RegisterSection(std::string name, SectionHandler handler) {
    SceneSectionRegistry::Register(std::move(name), std::move(handler));
}
void SceneLoader::UnregisterSection(const std::string& name) { SceneSectionRegistry::Unregister(name); }
bool SceneLoader::IsSection(const std::string& name) { return SceneSectionRegistry::IsSection(name); }
std::vector<std::string> SceneLoader::SectionNames() { return SceneSectionRegistry::Names(); }

LoadResult SceneLoader::LoadFile(const std::string& path, Scene& scene, const LoadOptions& options) {
    const std::string file = ContentFolder::Display(path);
    nlohmann::json document;
    std::string error;
    if (!JsonFile::Read(path, document, error, kMaxFileBytes)) {
        // ok is false by default, so adding the message is enough to report the failure.
        LoadResult failed;
        failed.errors.push_back(file + ": " + error);
        return failed;
    }
    return LoadDocument(document, file, scene, options);
}

LoadResult SceneLoader::LoadDocument(const nlohmann::json& document, const std::string& file, Scene& scene,
                                     const LoadOptions& options) {
    // The builder keeps a reference to the context, so the context is declared first and destroyed
    // last.
    LoadContext context;
    SceneBuilder builder(context);
    builder.ExpandScene(document, file);
    return builder.Build(&scene, nullptr, options);
}

LoadResult SceneLoader::InstantiatePrefab(const std::string& prefab, Transform* parent, const LoadOptions& options) {
    LoadContext context;
    SceneBuilder builder(context);
    builder.ExpandPrefab(prefab);
    // Null stands for the active scene; a scene load passes its own scene and no parent instead.
    return builder.Build(nullptr, parent, options);
}

GameObject* Instantiate(const std::string& prefab, Transform* parent) {
    LoadResult result = SceneLoader::InstantiatePrefab(prefab, parent);
    for (const std::string& error : result.errors) Log::Error(error);
    // A failed load has no objects, so root() gives nullptr.
    return result.root();
}

}  // namespace engine
