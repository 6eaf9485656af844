#pragma once
#include "engine/core/Ref.h"
#include "src/items/UsePuzleItemAction.h"

class WindowTableBehaviour;

// A nail holding a window board: pulled with the right tool (which is not used up), it drops and
// tells its board.
class ClavoBehaviour : public UsePuzleItemAction {
public:
    engine::Ref<WindowTableBehaviour> table;  // scene data
    void InteractAction() override;
};
