#pragma once
#include "src/items/KindInteractable.h"

// Objects that only talk when used.

// The enemy's belongings in the first room.
class BlenderBehaviour : public KindInteractable {
public:
    void Start() override;
    void Interact() override;
};

// The cage's padlock: it warns the player who already holds the spare keys.
class CageBehaviour : public KindInteractable {
public:
    void Start() override;
    void Interact() override;
};

// A note pinned high in the extraction room: used, it falls.
class ExtractionRoomNote : public KindInteractable {
public:
    void Interact() override;
};
