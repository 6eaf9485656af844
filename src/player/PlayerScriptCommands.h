#pragma once

// Scenario commands that play a map as a player would, through the on-screen controls only:
// `goto ID [SECONDS]` walks the player to an object with the joystick along the navigation path,
// turning with drags; `lookat ID [SECONDS]` drags the view until the interaction ray selects the
// object; `give ITEM` (tests only) puts a catalogue item in the hand.
void RegisterPlayerScriptCommands();
