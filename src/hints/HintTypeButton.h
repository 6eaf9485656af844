#pragma once
#include "engine/core/Ref.h"
#include "src/core/GameTypes.h"

namespace engine {
class GameObject;
}
class ScrollController;

// One tab of the hints window.
struct HintTypeButton {
    engine::Ref<engine::GameObject> button;  // carries the tab's button and background image
    HintType hintType = HintType::PUZLE;
    engine::Ref<engine::GameObject> content;      // the tab's list
    engine::Ref<engine::GameObject> infoContent;  // the tab's information section
    engine::Ref<ScrollController> scrollController;
    engine::Ref<engine::GameObject> emptyText;  // shown while the player has met nothing of this tab
};
