#pragma once

// Registers the message panel and the generic UI button (listed in MORLATCH_REGISTRATIONS).
void RegisterMessagesTypes();
