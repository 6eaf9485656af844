#pragma once

// Registers the weapon and projectile types and their script probes (listed in MORLATCH_REGISTRATIONS).
void RegisterWeaponsTypes();
