#pragma once

// Registers the scene types and script probes of the scene flow (listed in MORLATCH_REGISTRATIONS).
void RegisterFlowTypes();
