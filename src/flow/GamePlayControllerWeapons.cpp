// The slingshot and the paint gun: the shoot button and a new game's magazines.
#include "src/flow/GamePlayController.h"

#include "src/core/UiKeys.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PlayerHand.h"
#include "src/weapons/PistolaPinturaBehaviour.h"
#include "src/weapons/TirachinasBehaviour.h"

using namespace engine;

// The component on the held item decides which weapon fires, with the slingshot tried first. An
// empty hand or an item that has neither component makes the button do nothing.
void GamePlayController::ShootTirachinas() {
    PuzleItemBehaviour* held = PlayerHand::Carrying() ? PlayerHand::Current() : nullptr;
    if (!held) return;
    if (auto* slingshot = held->GetComponent<TirachinasBehaviour>())
        slingshot->Shoot();
    else if (auto* gun = held->GetComponent<PistolaPinturaBehaviour>())
        gun->Shoot();
}

// Finds both weapons through the item catalogue and not through the hand, so they are reset
// whether or not the player carries them. An item missing from the catalogue is skipped.
void GamePlayController::ResetWeapons() {
    InteractableItemsManager* catalogue = InteractableItemsManager::instance;
    if (!catalogue) return;
    if (PuzleItemBehaviour* item = catalogue->GetPuzleItem(PuzleItemName::TIRACHINAS))
        if (auto* slingshot = item->GetComponent<TirachinasBehaviour>()) slingshot->Reset();
    if (PuzleItemBehaviour* item = catalogue->GetPuzleItem(PuzleItemName::PISTOLA_PINTURA))
        if (auto* gun = item->GetComponent<PistolaPinturaBehaviour>()) gun->Reset();
}

// The callback captures this controller, so it must not be called once the controller is
// destroyed.
void GamePlayController::RegisterWeaponUiKeys() {
    UiKeys::Register("shoot_clickbutton", this, [this](GameObject*) { ShootTirachinas(); });
}
