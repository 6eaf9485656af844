// morlatch-itemlocations save|load --map GAMESCENE --scene FILE [--catalogue FILE] [--keep]
//
// save: every item prefab placed in the scene (at the top level: a world place; directly under an
//       object with an ItemHolderBehaviour: a place in that holder) becomes the catalogue's locations
//       of that map, replacing the old ones; the copies are then taken out of the scene unless --keep.
// load: copies of every item are put into the scene at the catalogue's locations of that map.
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/TextFile.h"
#include "engine/serialize/PrefabLibrary.h"
#include "engine/serialize/SceneLoader.h"
#include "src/items/ItemLocationsAuthoring.h"
#include "src/core/ItemNames.h"

namespace {

// Key order is kept (ordered_json), so a rewritten file differs from the old one only where places changed.
bool Read(const std::string& path, size_t maxBytes, nlohmann::ordered_json& out) {
    std::string text, error;
    if (!engine::ReadTextFile(path, text, maxBytes, error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    out = nlohmann::ordered_json::parse(text, nullptr, false);
    if (out.is_discarded()) std::fprintf(stderr, "%s: cannot read it as JSON\n", path.c_str());
    return !out.is_discarded();
}

bool Write(const std::string& path, const nlohmann::ordered_json& doc) {
    std::ofstream out(path);
    out << doc.dump(1) << "\n";
    return static_cast<bool>(out);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: morlatch-itemlocations save|load --map GAMESCENE --scene FILE [--catalogue FILE] [--keep]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string mode = argv[1];
    std::string mapName, scenePath;
    std::string cataloguePath = std::string(MORLATCH_CONTENT_DIR) + "/prefabs/managers/InteractableItemsManager.json";
    bool keep = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--map" && i + 1 < argc) mapName = argv[++i];
        else if (arg == "--scene" && i + 1 < argc) scenePath = argv[++i];
        else if (arg == "--catalogue" && i + 1 < argc) cataloguePath = argv[++i];
        else if (arg == "--keep") keep = true;
        else return Usage();
    }
    GameScene map = GameScene::MENU;
    if ((mode != "save" && mode != "load") || scenePath.empty() || !Parse(mapName, map)) return Usage();

    nlohmann::ordered_json scene, catalogue;
    if (!Read(scenePath, engine::SceneLoader::kMaxFileBytes, scene) ||
        !Read(cataloguePath, engine::PrefabLibrary::kMaxFileBytes, catalogue))
        return 1;
    const ItemLocationsAuthoring::Result result =
        mode == "save" ? ItemLocationsAuthoring::SaveItemLocations(scene, map, catalogue, !keep)
                       : ItemLocationsAuthoring::LoadItemLocations(scene, map, catalogue);
    for (const std::string& error : result.errors) std::fprintf(stderr, "%s: %s\n", scenePath.c_str(), error.c_str());
    if (!result.ok) return 1;
    if (mode == "save" && !Write(cataloguePath, catalogue)) return 1;
    if ((mode == "load" || !keep) && !Write(scenePath, scene)) return 1;
    std::printf("%s %d item places of %s\n", mode == "save" ? "saved" : "loaded", result.itemsFound, mapName.c_str());
    return 0;
}
