#pragma once
#include "engine/core/EnumNames.h"

// The game's shared enumerations. Values matter: GameMode and HintType are stored in the preferences;
// which build index holds which GameScene is the scene table's (content/scenes/index.json).

MORLATCH_ENUM(GameScene, int, MENU = 0, BARRIO = 1, CASETA = 2, CAFETERIA = 3, ALMACEN = 4, PARQUE = 5,
              GAMEOVER1 = 6)

MORLATCH_ENUM(GameMode, int, GHOST = 0, NORMAL = 1, HARD = 2, EXTREME = 3)

// Boolean or choice settings of the settings window, in its order.
MORLATCH_ENUM(CheckBoxType, int, TUTORIAL = 0, BLOOD = 1, LIGHT_EFFECTS = 2, GRAPHICS_QUALITY = 3, LANGUAGE = 4)

// Float settings of the settings window, in its order.
MORLATCH_ENUM(SliderType, int, MUSIC = 0, SOUND = 1, SENSIBILITY = 2, INTERFACE = 3, JOYSTICK = 4)

MORLATCH_ENUM(HintType, int, ITEM = 0, PUZLE = 1)

MORLATCH_ENUM(GameplayState, int, Starting = 0, Playing = 1, Catched = 2, Ending = 3, GameOver = 4)
