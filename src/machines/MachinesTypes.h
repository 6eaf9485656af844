#pragma once

// Registers the machines' component types, their probes and nothing else.
void RegisterMachinesTypes();
