#pragma once
#include "engine/core/EnumNames.h"

// The tutorial's steps, in the order the first game teaches them.
MORLATCH_ENUM(TutorialStepName, int, LOOK_AROUND = 0, OPEN_WINDOW = 1, SEARCH_ROPE = 2, USE_ROPE = 3,
              USE_WINDOW_ROPE = 4, GET_OUT_WINDOW = 5, ON_REACH_FLOOR = 6, HIDE = 7, UNHIDE = 8, TAKE_MAP = 9,
              PLACE_MAP = 10, FIRST_TRAVEL = 11)

// What the player does that ends a step. Steps name one of these (and, for items, puzzles and
// sequences, which one), so a map's new objects end their step just by raising the game's events.
MORLATCH_ENUM(TutorialEndEvent, int, NONE = 0, LOOKED_AROUND = 1, SEQUENCE_FINISHED = 2, ITEM_TAKEN = 3,
              PUZZLE_SOLVED = 4, ANIMATION_ACTION_ENDED = 5, FLOOR_REACHED = 6, HIDING_PLACE_ENTERED = 7,
              PLAYER_UNHID = 8, ARRIVED_BY_VAN = 9)
