/*
 * Binds one entry of the items list to two records: the hint flags it was given and the catalogue
 * record it looks up for the name and icon. Clicks go to the window with this entry as argument,
 * and the star follows the stored flags whenever CheckCompleted runs.
 */
#include "src/hints/HintPuzleItemBehaviour.h"

#include <algorithm>

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/localization/Localize.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/hints/HintKeyButton.h"
#include "src/hints/HintPuzleItemData.h"
#include "src/hints/HintsWindowController.h"
#include "src/items/InteractableItemsManager.h"

using namespace engine;

void HintPuzleItemBehaviour::Awake() {
    btn = button ? button->GetComponent<Button>() : nullptr;
    if (!btn) {
        Log::Warning("El hint de item no encuentra el Button");
        return;
    }
    btn->onClick.RemoveAllListeners();
    btn->onClick.AddListener([this] { OnClickedItem(); });
}

void HintPuzleItemBehaviour::OnInitialize(HintPuzleItemData& mData) {
    // Both pointers refer to records owned elsewhere, which must outlive the entry. The catalogue
    // one is null when there is no manager, so later steps test it.
    hintData = &mData;
    data = InteractableItemsManager::instance
               ? InteractableItemsManager::instance->GetPuzleItemData(mData.puzleItemName)
               : nullptr;
    if (button)
        if (auto* key = button->GetComponent<HintKeyButton>())
            key->key = "hints_item_" + ToString(mData.puzleItemName);
    if (nameText) {
        // The card takes a fixed term whatever its catalogue record says, even with no record at
        // all. Another item uses its record's nameKey, or an empty term without one.
        const std::string term = mData.puzleItemName == PuzleItemName::TARJETA_IDENTIFICACION_1 ? "item_card"
                                 : data ? data->nameKey
                                        : "";
        if (auto* localize = nameText->GetComponent<Localize>()) localize->SetTerm(term);
    }
    if (icon && data) {
        if (!data->icon.empty()) {
            icon->SetSprite(data->icon);
            icon->SetNativeSize();
        }
        // This is a reference, so the clamp resizes the icon in place. It must follow
        // SetNativeSize, which would otherwise overwrite the result. Each side is clamped on its
        // own, so proportions can change: 120 by 40 becomes 70 by 50.
        Vector2& size = icon->rectTransform().sizeDelta;
        size.x = std::clamp(size.x, kIconMin, kIconMax);
        size.y = std::clamp(size.y, kIconMin, kIconMax);
    }
    CheckCompleted();
}

void HintPuzleItemBehaviour::OnClickedItem() {
    if (HintsWindowController::instance) HintsWindowController::instance->OnSelectedPuzleItem(*this);
}

void HintPuzleItemBehaviour::OnSelect() {
    if (selection) selection->SetActive(true);
    AudioManager::Get().PlaySound("click_switch");
}

void HintPuzleItemBehaviour::OnUnselect() {
    if (selection) selection->SetActive(false);
}

// The radar flags are left out on purpose of the count: they last one game, while the star stands
// for the two stored hints.
bool HintPuzleItemBehaviour::completed() const {
    return hintData && hintData->locationUnlocked && hintData->linkedPuzleUnlocked;
}

void HintPuzleItemBehaviour::CheckCompleted() {
    if (starCompleted) starCompleted->SetActive(completed());
}
