#pragma once

// Registers the service components (listed in MORLATCH_REGISTRATIONS).
void RegisterServicesTypes();
