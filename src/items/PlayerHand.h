#pragma once

class PuzleItemBehaviour;

// What the items ask of the player's hand: which item is held, take one, use it, throw it. The
// player controller owns the hand; these calls go to its TakeItem / DropItem / OnUseCurrentItem and
// its currentItem and carryingItem when it has them, and otherwise keep a plain hand of their own
// with the same rules (snap into the hand point, throw with the player's ThrowImpulse).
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
