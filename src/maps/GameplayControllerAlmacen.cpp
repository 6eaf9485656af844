/*
 * Applies the warehouse's puzzle results to the scene. OnUsePuzleItem() handles an item being used
 * and OnMakePuzleAction() the action that follows, so one puzzle can have a part in each: for
 * CUT_WIRE the first drops the lamp and the second the ceiling. Both take completeOnInitialize,
 * which leaves out sounds, messages, noise and the kart ride but still puts doors, bodies and fuel
 * in their final state. Scene references are checked before use, so an unset one skips its own
 * effect.
 */
#include "src/maps/GameplayControllerAlmacen.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavmeshCut.h"
#include "engine/physics/Rigidbody.h"
#include "src/core/GameEvents.h"
#include "src/hud/MessagesManager.h"
#include "src/items/ContainerBehaviour.h"
#include "src/items/Doors.h"
#include "src/items/PlayerHand.h"
#include "src/kart/KartController.h"
#include "src/machines/CombustibleBehaviour.h"
#include "src/player/PlayerController.h"

using namespace engine;

namespace {

constexpr float kMessageSeconds = 10.f;
constexpr float kCeilingNoise = 15.f;

// Every body under `parent` starts falling.
void Release(GameObject* parent) {
    if (!parent) return;
    // A kinematic body ignores gravity and forces; clearing the flag hands it to the simulation.
    for (Rigidbody* body : parent->GetComponentsInChildren<Rigidbody>(true)) body->isKinematic = false;
}

void Message(const char* key) {
    if (MessagesManager::instance) MessagesManager::instance->ShowLocalizedMessage(key, kMessageSeconds);
}

// A locked door of the warehouse opened by its key: it is an ordinary closed door from now on.
void Unlock(ContainerBehaviour* door) {
    if (!door) return;
    // Only the state changes here: the door is not swung open, the player still has to open it.
    door->state = ContainerState::CLOSED;
    if (door->keyUsedGraphic) door->keyUsedGraphic->SetActive(true);
}

}  // namespace

void GameplayControllerAlmacen::OnDestroy() {
    // Cleared only while it still points here, so that a controller which has registered since
    // keeps its place.
    if (instance == this) instance = nullptr;
    GamePlayController::OnDestroy();
}

void GameplayControllerAlmacen::OnInitializeGameplay() {
    GamePlayController::OnInitializeGameplay();
    instance = this;
    if (PlayerController* player = PlayerController::instance) player->car = car;
}

void GameplayControllerAlmacen::OnUsePuzleItem(PuzleName puzleName, bool completeOnInitialize) {
    switch (puzleName) {
        case PuzleName::CUT_WIRE:
            // The wire goes and the lamp it held drops; the ceiling waits for the CUT_WIRE case of
            // OnMakePuzleAction().
            if (cable) cable->SetActive(false);
            if (foco) foco->isKinematic = false;
            if (!completeOnInitialize && cable) AudioManager::Get().PlaySound3DAtVector("cut_wire", cable->transform().position());
            break;
        case PuzleName::GUARD_ROOM_OPEN:
            // (the platform's in-app review flow starts here too)
            if (!completeOnInitialize) Message("message_guardofficeopen");
            Unlock(office_door.get());
            break;
        case PuzleName::LOAD_KART:
            if (!completeOnInitialize)
                if (auto* can = dynamic_cast<CombustibleBehaviour*>(PlayerHand::Current())) can->lleno = false;
            // Set in both modes, while the can in the hand is emptied only on a live use. The cast
            // gives null for an empty hand or another item, and then no can changes.
            if (KartController::instance) KartController::instance->hasGasoline = true;
            break;
        case PuzleName::ABRIR_GARAJE_CAFETERIA:
            if (!completeOnInitialize) Message("cafeteria_garage_opened");
            Unlock(cafeteria_door.get());
            break;
        default: break;
    }
    // The base comes last here, but first in OnMakePuzleAction().
    GamePlayController::OnUsePuzleItem(puzleName, completeOnInitialize);
}

void GameplayControllerAlmacen::OnMakePuzleAction(PuzleName puzleName, bool completeOnInitialize) {
    GamePlayController::OnMakePuzleAction(puzleName, completeOnInitialize);
    switch (puzleName) {
        case PuzleName::CUT_WIRE:
            Release(trozos_techo_parent.get());
            if (!completeOnInitialize && trozos_techo_parent) {
                const Vector3 at = trozos_techo_parent->transform().position();
                AudioManager::Get().PlaySound3DAtVector("break_floor", at);
                // Raised at the same point as the sound, with kCeilingNoise, for whatever listens
                // to noise events.
                GameEvents::noise.Raise(at, kCeilingNoise, "");
            }
            break;
        case PuzleName::DRIVE_KART:
            if (!completeOnInitialize) StartDrivingKart();
            break;
        case PuzleName::BREAK_STRUCTURE1:
            BreakScaffold(trozos_andamios_parent1.get(), andamios_enteros_parent1.get(), andamios1_navmesh.get());
            break;
        case PuzleName::BREAK_STRUCTURE2:
            BreakScaffold(trozos_andamios_parent2.get(), andamios_enteros_parent2.get(), andamios2_navmesh.get());
            break;
        case PuzleName::PULSAR_BOTON_CON_TIRACHINAS:
            if (kartGarageDoor) {
                // Forced to CLOSED first, so that Interact() starts from that state whatever the
                // door was in before; the interaction is switched off only after that call.
                kartGarageDoor->state = ContainerState::CLOSED;
                kartGarageDoor->Interact();
                kartGarageDoor->interactionAvailable = false;
            }
            break;
        default: break;
    }
}

// Swaps the whole scaffold for its pieces, lifts the navigation cut that belonged to it, then lets
// the pieces fall. The pieces are active before they are released.
void GameplayControllerAlmacen::BreakScaffold(GameObject* pieces, GameObject* whole, NavmeshCut* cut) {
    if (pieces) pieces->SetActive(true);
    if (whole) whole->SetActive(false);
    if (cut) cut->SetEnabled(false);
    Release(pieces);
}
