#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
struct HintPuzleData;

// One entry of the puzzles list: the puzzle's name and icon, a highlight while selected and a star
// once its three hints are unlocked.
class HintPuzleBehaviour : public engine::Component {
public:
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> icon;
    HintPuzleData* hintData = nullptr;
    engine::Ref<engine::GameObject> selection;
    engine::Ref<engine::GameObject> button;
    engine::Ref<engine::GameObject> star_completed;
    engine::Ref<engine::Button> btn;

    void Awake() override;
    void OnInitialize(HintPuzleData& d);
    void OnClickedItem();
    void OnSelect();
    void OnUnselect();
    void CheckCompleted();
    bool completed() const;
};
