#pragma once

class PuzleItemBehaviour;

// The player's hand: which item is held, take one, use it, throw it. It snaps the item to the
// player's hand point and throws with the player's ThrowImpulse; the player controller's
// carryingItem flag follows it.
namespace PlayerHand {

PuzleItemBehaviour* Current();
bool Carrying();
// Puts `item` in the hand without moving it (the completion after a video borrows the item this way).
void Set(PuzleItemBehaviour* item, bool carrying);
void Take(PuzleItemBehaviour& item);
void UseCurrent();
void Drop();
// Empties the hand without touching the item (a new game, a test).
void Clear();

}  // namespace PlayerHand
