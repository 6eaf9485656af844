#pragma once
#include "engine/core/Ref.h"
#include "src/items/KindInteractable.h"

namespace engine {
class GameObject;
}

// The enemy's diary lying in a map. The first press opens the book (the open model replaces the
// closed one and the action becomes "look"); every press after that opens the reader.
class ZovDiary : public KindInteractable {
public:
    engine::Ref<engine::GameObject> opened;  // scene data: the open book's model
    engine::Ref<engine::GameObject> closed;  // scene data: the closed book's model
    bool isOpened = false;
    const InteractableItemData* data = nullptr;

    ZovDiary() { interactableItemName = InteractableItemName::ZOV_DIARY; }

    void Start() override;
    void Interact() override;
    void ShowDiary();

private:
    void ShowModels();
};
