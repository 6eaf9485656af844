#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "src/items/InteractableItem.h"
#include "src/core/ItemNames.h"

namespace engine {
class Transform;
}

// A board nailed over a window: it falls when its last nail is pulled, and the second board to fall
// solves the puzzle.
class WindowTableBehaviour : public InteractableItem {
public:
    static constexpr float kFallSoundSpeed = 0.5f;

    PuzleName puzleName = PuzleName::NONE;         // scene data
    engine::Ref<WindowTableBehaviour> otherTable;  // scene data
    std::vector<engine::Ref<engine::Transform>> clavos;  // scene data: its nails
    bool removed = false;

    void RemoveClavo(engine::Transform* t);
    void RemoveTable();
    void OnCollisionEnter(const engine::Collision& collision) override;
};
