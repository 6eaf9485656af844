#pragma once

// Registers the item and puzzle types and their script probes (listed in MORLATCH_REGISTRATIONS).
void RegisterItemsTypes();
