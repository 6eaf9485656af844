#pragma once
#include <string>

#include "engine/core/EnumNames.h"

// The advert placements. Their names go out letter for letter to the advert network and to analytics.
MORLATCH_ENUM(PlacementName, int, NONE = -1, STARTUP = 0, BACKTOMENU = 1, DAYOVER = 2, GAMEOVER = 3, GHOSTMODE = 4,
              EXTRALIFE = 5, HINT_UNLOCKPUZZLE_LOCATION = 6, HINT_UNLOCKITEM_LOCATION = 7,
              HINT_UNLOCKPUZZLE_LINKEDITEM = 8, HINT_UNLOCKITEM_LINKEDPUZLE = 9, HINT_UNLOCKPUZLE_INFO = 10,
              HINT_UNLOCKITEM_RADAR = 11, CHARGE_WEAPON = 12, COMPLETE_INTERACTION = 13, EXTRALIFE_RV = 14,
              SKIP_ESCAPEPUZZLES_RI = 15)

struct AdPlacementData {
    PlacementName placement = PlacementName::NONE;
    std::string placementKey;
};
