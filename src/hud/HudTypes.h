#pragma once

// Registers the HUD's component and its probes (listed in MORLATCH_REGISTRATIONS).
void RegisterHudTypes();
