/*
 * Declares the call that registers the kart's types, command and probes.
 */
#pragma once
void RegisterKartTypes();
