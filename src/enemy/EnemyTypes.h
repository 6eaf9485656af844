#pragma once

// Registers the enemy's types and their script probes (listed in MORLATCH_REGISTRATIONS).
void RegisterEnemyTypes();
