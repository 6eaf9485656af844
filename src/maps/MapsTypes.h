#pragma once

// Registers the map controllers (listed in MORLATCH_REGISTRATIONS).
void RegisterMapsTypes();
