#pragma once
#include "engine/core/EnumNames.h"

// What the enemy is doing; a waypoint names the state it takes on arrival.
MORLATCH_ENUM(ZovState, int, NONE = 0, IDLE = 1, LOOKING_AROUND = 2, SEEN_PLAYER = 3, FOLLOWING_PLAYER = 4,
              GO_TO_HIDE = 5, FOLLOWING_LAST_SEEN_POSITION = 6, FOLLOWING_LAST_HEARD_POSITION = 7,
              RANDOM_WAY = 8, ATTACK = 9, HEAR_NOISE = 10, SLEEP = 11, DEAD = 12, HIT = 13)

// What the enemy was last going for: picks the next patrol and where to go after waking or recovering.
MORLATCH_ENUM(ZovTarget, int, NONE = 0, PLAYER = 1, RANDOM = 2, DOOR = 3, NOISE = 4, LAST_SEEN_PLAYER_POSITION = 5,
              SLEEP = 6)

// The animation the enemy last asked for; each has a standing and a crouched animator state.
MORLATCH_ENUM(ZovAnimation, int, NONE = 0, IDLE = 1, RUN = 2, WALK = 3, ATTACK = 4, OPENING = 5, LOOKING = 6,
              WALK_FAST = 7, SCARE = 8, SLEEP = 9, HIT = 10, STAIRS_UP = 11, STAIRS_DOWN = 12)

MORLATCH_ENUM(StandUpState, int, STANDUP = 0, CROUCH = 1)
