#pragma once
#include <string>

#include "src/core/GameTypes.h"
#include "src/core/ItemNames.h"

// One puzzle of one map: its hint texts and whether it is solved in the game in progress.
struct GamePuzle {
    GameScene scene = GameScene::MENU;
    PuzleName puzleName = PuzleName::NONE;
    std::string descriptionKey;
    std::string nameKey;
    std::string icon;  // sprite name
    bool completed = false;

    // Marks it solved; the first time also reports it to analytics.
    void OnComplete();
    void Initialize() { completed = false; }
    void ShowNextTip() {}
};
