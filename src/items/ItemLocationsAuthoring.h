#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/core/GameTypes.h"

// The designers' way of writing where items start: place item prefabs in a map's scene file (at the top
// level, or directly under an object with an ItemHolderBehaviour), then save them into the catalogue's
// `locations` for that map. Works on the JSON of the scene and of the catalogue prefab, so a command-line
// tool can run it without the game (tools/itemlocations).
namespace ItemLocationsAuthoring {

struct Result {
    bool ok = false;
    std::vector<std::string> errors;  // each names the object and what is wrong
    int itemsFound = 0;               // item copies read (save) or written (load)
};

// Replaces every location of `map` in the catalogue with the item copies placed in `scene`; with
// `strip`, the copies are then taken out of the scene. Nothing changes when any copy is in error or
// when the scene has no copies at all ("La lista de items está vacía!").
Result SaveItemLocations(nlohmann::ordered_json& scene, GameScene map, nlohmann::ordered_json& catalogue, bool strip);

// Puts a copy of every templated item at each of its locations of `map` into `scene` (after taking out
// copies already there), so they can be moved and saved again.
Result LoadItemLocations(nlohmann::ordered_json& scene, GameScene map, const nlohmann::ordered_json& catalogue);

}  // namespace ItemLocationsAuthoring
