#pragma once

// Registers the scene types and script probes of the game core (listed in MORLATCH_REGISTRATIONS).
void RegisterCoreTypes();
