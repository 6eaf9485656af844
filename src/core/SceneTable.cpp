/*
 * Parses the build list into entries once and answers lookups between build index and GameScene
 * from them. Get reads the file on the first call, and Reload replaces the contents of the same
 * static table. Lookups scan the entries in file order, so the first match wins when two share an
 * index or a scene. A failed read leaves no entries, the default logo, configuration and menu
 * indices, and the reason in error_.
 */
#include "src/core/SceneTable.h"

#include <nlohmann/json.hpp>

#include "engine/serialize/ContentFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/serialize/JsonFile.h"

using namespace engine;

namespace {
SceneTable& Instance() {
    static SceneTable table;
    return table;
}
bool readOnce = false;
}  // namespace

const SceneTable& SceneTable::Get() {
    if (!readOnce) Reload();
    return Instance();
}

void SceneTable::Reload() {
    // Set before reading, so a failed read is not repeated by each later Get.
    readOnce = true;
    // Assigning a fresh table drops old entries and the old error. A reference from Get stays
    // good, but pointers and iterators into its entries do not.
    Instance() = SceneTable();
    Instance().Read();
}

void SceneTable::Read() {
    const std::string path = ContentFolder::Path("scenes/index.json");
    nlohmann::json index;
    if (!JsonFile::Read(path, index, error_)) {
        error_ = ContentFolder::Display(path) + ": " + error_;
        Log::Error(error_);
        return;
    }
    // When the root is not an object both sides are index.end(), so the next test catches that
    // case along with an absent list.
    const auto scenes = index.is_object() ? index.find("scenes") : index.end();
    if (scenes == index.end() || !scenes->is_array()) {
        error_ = ContentFolder::Display(path) + ": no \"scenes\" list";
        Log::Error(error_);
        return;
    }
    for (const nlohmann::json& item : *scenes) {
        if (!item.is_object()) continue;
        Entry entry;
        // The fallback covers only an absent field. An entry without buildIndex is kept with -1.
        entry.buildIndex = item.value("buildIndex", -1);
        entry.name = item.value("name", std::string());
        GameScene scene{};
        const std::string sceneName = item.value("gameScene", std::string());
        if (!sceneName.empty()) {
            // An unknown name is logged and the entry stays without a GameScene, so IsGameplay
            // answers false for it.
            if (Parse(sceneName, scene)) entry.gameScene = scene;
            else Log::Error(ContentFolder::Display(path) + ": scene '" + entry.name + "': unknown gameScene '" + sceneName + "'");
        }
        entry.map = item.value("map", false);
        // These three scenes are recognised by exact name and replace the header's defaults; if a
        // name occurs twice, the later entry wins.
        if (entry.name == "LOGO") logo_ = entry.buildIndex;
        else if (entry.name == "CONFIGURATION") configuration_ = entry.buildIndex;
        else if (entry.name == "MENU") menu_ = entry.buildIndex;
        entries_.push_back(std::move(entry));
    }
}

const SceneTable::Entry* SceneTable::Find(int buildIndex) const {
    for (const Entry& entry : entries_)
        if (entry.buildIndex == buildIndex) return &entry;
    return nullptr;
}

int SceneTable::BuildIndex(GameScene scene) const {
    for (const Entry& entry : entries_)
        if (entry.gameScene == scene) return entry.buildIndex;
    Log::Error("No se ha encontrado la escena para cargar...");
    return -1;
}

std::optional<GameScene> SceneTable::SceneAt(int buildIndex) const {
    const Entry* entry = Find(buildIndex);
    return entry ? entry->gameScene : std::nullopt;
}

bool SceneTable::IsGameplay(int buildIndex) const {
    const Entry* entry = Find(buildIndex);
    // MENU has a GameScene too and must be excluded by hand; GAMEOVER1 passes.
    return entry && entry->gameScene && *entry->gameScene != GameScene::MENU;
}

bool SceneTable::IsMap(int buildIndex) const {
    const Entry* entry = Find(buildIndex);
    return entry && entry->map;
}

std::optional<GameScene> SceneTable::ActiveGameplayScene() const {
    // There may be no active scene, which gives the same empty answer as a scene that is not
    // gameplay.
    const Scene* active = SceneManager::GetActiveScene();
    if (!active || !IsGameplay(active->buildIndex())) return std::nullopt;
    return SceneAt(active->buildIndex());
}
