#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
struct HintPuzleItemData;
struct PuzleItemData;

// One entry of the items list: the item's name and icon, a highlight while selected and a star once
// its stored hints are all unlocked.
class HintPuzleItemBehaviour : public engine::Component {
public:
    static constexpr float kIconMin = 50.f, kIconMax = 70.f;

    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::GameObject> selection;
    HintPuzleItemData* hintData = nullptr;
    PuzleItemData* data = nullptr;
    engine::Ref<engine::GameObject> button;
    engine::Ref<engine::GameObject> starCompleted;
    engine::Ref<engine::Button> btn;

    void Awake() override;
    void OnInitialize(HintPuzleItemData& mData);
    void OnClickedItem();
    void OnSelect();
    void OnUnselect();
    void CheckCompleted();
    bool completed() const;
};
