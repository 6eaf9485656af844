/*
 * Drives a vending machine through two puzzles. The coin puzzle starts the button blinking; the
 * gun puzzle stops it and, a second later, activates the gun and hands it to physics. With
 * followPuzzles set, the machine listens to puzzleSolved itself; otherwise OnUseCoin, OnUseMachine
 * and FallGun wait for outside callers. Flags read in Awake tell a replayed puzzle from a fresh
 * one.
 */
#include "src/machines/GunMachineBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "src/core/GameEvents.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/items/PuzlesManager.h"
#include "src/items/UsePuzleItemAction.h"
#include "src/machines/InteractableItemButton.h"
#include "src/machines/MachineUse.h"

using namespace engine;

namespace {
constexpr const char* kNotInteresting = "machine_button_not_interesting";
}

// What was solved before the map loaded is only restored when the map replays it, without the show.
void GunMachineBehaviour::Awake() {
    PuzlesManager* registry = PuzlesManager::instance;
    // Read before Start subscribes, so a puzzle solved during play cannot be mistaken for one
    // solved earlier.
    coinUsedAtLoad_ = registry && registry->IsCompleted(PuzleName::USAR_MONEDA_MAQUINA);
    gunTakenAtLoad_ = registry && registry->IsCompleted(PuzleName::SACAR_PISTOLA_MAQUINA);
}

void GunMachineBehaviour::Start() {
    if (!followPuzzles) return;
    puzzleListener_ = GameEvents::puzzleSolved.Subscribe([this](PuzleName solved) {
        if (solved == PuzleName::USAR_MONEDA_MAQUINA) OnUseCoin(coinUsedAtLoad_);
        if (solved != PuzleName::SACAR_PISTOLA_MAQUINA) return;
        OnUseMachine(gunTakenAtLoad_);
        // A replayed puzzle stops here: the button is settled, but there is no message, sound or
        // falling gun.
        if (gunTakenAtLoad_) return;
        MachineUse::ShowMessage("machine_use", kUseMessageSeconds);
        MachineUse::PlayAt("machine_gun", transform());
        Invoke(&GunMachineBehaviour::FallGun, kFallGunDelay);
    });
}

void GunMachineBehaviour::OnDestroy() {
    if (puzzleListener_) GameEvents::puzzleSolved.Unsubscribe(puzzleListener_);
    puzzleListener_ = 0;
}

void GunMachineBehaviour::OnUseCoin(bool) {
    machineInUse = true;
    // With the gun puzzle already solved the coin must not start the blinking, so the two events
    // may arrive in either order.
    if (PuzlesManager::instance && PuzlesManager::instance->IsCompleted(PuzleName::SACAR_PISTOLA_MAQUINA)) {
        machineInUse = false;
    } else {
        // A second coin event would otherwise leave two loops writing the material, with blink_
        // knowing only the later one.
        StopBlink();
        blink_ = StartCoroutine(Blink());
    }
    if (UsePuzleItemAction* slot = useCoinButton ? useCoinButton->GetComponent<UsePuzleItemAction>() : nullptr)
        slot->tryInteractionMessage = kNotInteresting;
}

void GunMachineBehaviour::OnUseMachine(bool) {
    // Blink can be cut off during its emissive second and StopBlink leaves the material alone, so
    // the plain one is put back here.
    SetButtonMaterial(normalMaterial);
    if (InteractableItemButton* button = useMachineButton ? useMachineButton->GetComponent<InteractableItemButton>() : nullptr)
        button->messageKey = kNotInteresting;
    machineInUse = false;
    StopBlink();
}

void GunMachineBehaviour::FallGun() {
    InteractableItemsManager* catalogue = InteractableItemsManager::instance;
    if (!catalogue) return;
    const PuzleItemData* data = catalogue->GetPuzleItemData(PuzleItemName::PISTOLA_PINTURA);
    PuzleItemBehaviour* gun = catalogue->GetPuzleItem(PuzleItemName::PISTOLA_PINTURA);
    // A missing gun, a dirty record or a gun already active blocks the drop; a missing record does
    // not.
    if (!gun || (data && data->isDirty) || gun->gameObject().activeSelf()) return;
    gun->gameObject().SetActive(true);
    if (Rigidbody* body = gun->rigidbody()) body->isKinematic = false;
}

std::string GunMachineBehaviour::buttonMaterial() const {
    const MeshRenderer* renderer = useMachineButton ? useMachineButton->GetComponent<MeshRenderer>() : nullptr;
    return renderer ? renderer->material : std::string();
}

// Has no exit of its own: one cycle takes 2 s, 1 s on each material, until StopBlink ends it.
Routine GunMachineBehaviour::Blink() {
    while (true) {
        SetButtonMaterial(normalMaterial);
        co_await WaitForSeconds(kBlinkSeconds);
        SetButtonMaterial(emissiveMaterial);
        co_await WaitForSeconds(kBlinkSeconds);
    }
}

void GunMachineBehaviour::StopBlink() {
    if (blink_) StopCoroutine(blink_);
    // An empty id makes blinking() false and a second StopBlink harmless.
    blink_ = {};
}

void GunMachineBehaviour::SetButtonMaterial(const std::string& material) {
    if (MeshRenderer* renderer = useMachineButton ? useMachineButton->GetComponent<MeshRenderer>() : nullptr)
        renderer->material = material;
}
