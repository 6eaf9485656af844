#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "src/core/GameTypes.h"

// One place the van goes (content/tables/map_names.json): the terms of its name and description and
// the icon the map window draws for it. The travel message and the map window both read these.
struct MapRecord {
    int buildIndex = -1;
    // Unset for an entry that names only a build index without a scene of the game: the travel
    // message can still name it, the map window cannot list it.
    std::optional<GameScene> scene;
    std::string nameKey;
    std::string descriptionKey;
    std::string icon;  // a sprite name (the engine's shapes are sprites of their own)
    engine::Color iconColor = engine::Color::white();
};

// The game's table of maps, in the order the map window lists them.
class MapNameTable {
public:
    // The name term, or "" for a build index without a map (a warning names the index once).
    static std::string NameKey(int buildIndex);
    static const std::vector<MapRecord>& Maps();
    static const MapRecord* Find(GameScene scene);
    // Reads the table; each bad entry is logged and left out.
    static bool Load(const std::string& path);
};
