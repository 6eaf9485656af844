#pragma once

// Registers the hint types and their script probes (listed in MORLATCH_REGISTRATIONS).
void RegisterHintsTypes();
