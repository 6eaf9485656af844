#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "src/core/GameTypes.h"

class MapSelectionItemBehaviour;

// One map of the map window: the scene data names the map and its entry; the terms and the icon come
// from the game's map table (MapNameTable) when the window starts.
struct MapData {
    GameScene scene = GameScene::MENU;                // scene data
    engine::Ref<MapSelectionItemBehaviour> item;      // scene data
    std::string nameKey;
    std::string descriptionKey;
    std::string icon;
    engine::Color selectedIcon = engine::Color::white();
    engine::Color notSelectedIcon = engine::Color::white();
};
