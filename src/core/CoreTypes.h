#pragma once

// Registers the game's shared enumerations and core components (listed in MORLATCH_REGISTRATIONS).
void RegisterCoreTypes();
