#pragma once

// Registers the menu scenes' components (listed in MORLATCH_REGISTRATIONS).
void RegisterMenusTypes();
