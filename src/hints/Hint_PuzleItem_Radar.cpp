/*
 * Runs the radar panel of the items tab: whether it appears, whether it can be unlocked, and
 * whether the radar is on. Refreshes and clicks both end in UpdateRadarState once the radar is
 * unlocked; the first keeps the switch as it is, the second flips it. The on and off state lives
 * in the item's hint record, and the window is told of changes so that it can follow the tracked
 * item.
 */
#include "src/hints/Hint_PuzleItem_Radar.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/hints/HintPuzleItemData.h"
#include "src/hints/HintsWindowController.h"
#include "src/items/ItemData.h"

using namespace engine;

void Hint_PuzleItem_Radar::OnRefreshData(HintPuzleItemData& mData) {
    Hint_PuzleItem_InfoBase::OnRefreshData(mData);
    const PuzleItemData* record = GetFixedItemData();
    // The kart is driven, not looked for; an item nobody has moved keeps its place a secret unless
    // the designers say otherwise.
    if (!record || record->name == PuzleItemName::KART ||
        (!record->isDirty && !record->locationTipAvailableSinceStart)) {
        // The base call has just activated the panel, so it can only be hidden after it.
        gameObject().SetActive(false);
        return;
    }
    if (mData.locationBoosterUnlocked)
        OnContentUnlocked();
    else
        OnContentLocked();
}

bool Hint_PuzleItem_Radar::CanReachTarget() const {
    const PuzleItemData* record = GetFixedItemData();
    return record && HintsWindowController::ItemOnCurrentMap(*record);
}

// The video is offered only while the item is on the current map; otherwise the warning takes its
// place.
void Hint_PuzleItem_Radar::OnContentLocked() {
    const bool reachable = CanReachTarget();
    Show(videoButton.get(), reachable);
    Show(warningText.get(), !reachable);
    Show(linkedButton.get(), false);
}

void Hint_PuzleItem_Radar::OnContentUnlocked() {
    Show(videoButton.get(), false);
    Show(linkedIcon.get(), true);
    Show(linkedButton.get(), true);
    // This runs last because it decides again, by reach, whether the icon stays visible. Passing
    // true redraws without flipping the switch.
    UpdateRadarState(true);
}

void Hint_PuzleItem_Radar::UpdateRadarState(bool onlyUpdate) {
    if (!data) return;
    HintsWindowController* window = HintsWindowController::instance;
    // The old state is read before anything changes it, so a switch-off is noticed whatever caused
    // it. If the radar is on and clicked, wasOn is true and the flag ends false, so the window is
    // told. The same happens on a mere refresh when the item is no longer on this map.
    const bool wasOn = data->locationBoosterEnabled;
    if (!onlyUpdate) data->locationBoosterEnabled = !data->locationBoosterEnabled;
    const bool reachable = CanReachTarget();
    if (linkedButton)
        if (auto* button = linkedButton->GetComponent<Button>()) button->SetInteractable(reachable);
    Show(warningText.get(), !reachable);
    // This comes after the flip, so a click on an item out of reach still ends with the radar off.
    if (!reachable) data->locationBoosterEnabled = false;
    if (wasOn && !data->locationBoosterEnabled && window) window->OnDisableRadarOnItem(*data);
    const bool on = data->locationBoosterEnabled;
    Show(informationText.get(), reachable && !on);
    Show(radarEnabledText.get(), reachable && on);
    Show(linkedIcon.get(), reachable);
    Image* switchImage = linkedButton ? linkedButton->GetComponent<Image>() : nullptr;
    if (!on) {
        if (switchImage && window) switchImage->color = window->TabColor(false);
        return;
    }
    if (switchImage && window) switchImage->color = window->TabColor(true);
    if (radarEnabledText) {
        char distance[32];
        // Being on here implies reachable, and CanReachTarget needs a record, so the dereferenced
        // pointer is not null. One decimal is kept: 12.34 is written as 12.3.
        std::snprintf(distance, sizeof distance, "%.1f",
                      static_cast<double>(HintsWindowController::DistanceTo(*GetFixedItemData())));
        radarEnabledText->SetText(
            LocalizationManager::GetTranslation("hints_radar_inuse", {{"0", distance}}));
    }
    // Each refresh with the radar on gets here, not just the moment of switching on, so the window
    // may be told of the same item repeatedly.
    if (window) window->OnEnableRadarOnItem(*data);
}

void Hint_PuzleItem_Radar::OnVideoWatched() {
    Hint_PuzleItem_InfoBase::OnVideoWatched();
    OnUnlockContent();
}

// The radar is this game's only: nothing is stored.
void Hint_PuzleItem_Radar::OnUnlockContent() {
    if (!data) return;
    // Set before the refresh, which then takes the unlocked branch. The on/off flag is not
    // touched, so a radar that was off waits for a click.
    data->locationBoosterUnlocked = true;
    OnRefreshData(*data);
}
