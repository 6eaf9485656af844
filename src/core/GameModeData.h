#pragma once
#include <string>
#include <vector>

#include "src/core/GameTypes.h"

// The rule lines the mode window shows for one game mode (terms of the localization tables).
struct GameModeData {
    GameMode mode = GameMode::NORMAL;
    std::vector<std::string> rules;
};
