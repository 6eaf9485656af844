#pragma once

// Registers the tutorial's component, its step record, its enumerations and its probes.
void RegisterTutorialTypes();
