#pragma once
#include "src/core/GameTypes.h"

// The map being played: the game manager's current scene when the loaded scene is one of the maps,
// else the gameplay controller's own map (a test map outside the build list), else MENU.
GameScene CurrentGameMap();
