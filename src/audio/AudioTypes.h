#pragma once
#include <cstdint>

#include "engine/core/EnumNames.h"

MORLATCH_ENUM(AmbientSoundState, int32_t, NONE = 0, FADE_IN = 1, PLAYING = 2, FADE_OUT = 3)

// Registers the music and ambient components and their probes (listed in MORLATCH_REGISTRATIONS).
void RegisterAudioTypes();
