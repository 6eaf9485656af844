#pragma once

// Registers the player's components, the interactable base and the player's probes (listed in
// MORLATCH_REGISTRATIONS).
void RegisterPlayerTypes();
