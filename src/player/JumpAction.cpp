/*
 * Carries the player between two end points by tweening his body in a coroutine. Interact starts
 * OnJump, which waits briefly, picks the ends by distance, closes part of a large gap to the
 * take-off point, then arcs to the target. The interacting flag blocks a second start while the
 * coroutine runs. The character controller is disabled during the tweens so that it does not
 * compete with them for the body.
 */
#include "src/player/JumpAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/physics/CharacterController.h"
#include "engine/tween/Tweens.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/ItemData.h"
#include "src/player/PlayerController.h"

using namespace engine;

namespace {

std::string Translate(const std::string& term) {
    return term.empty() ? std::string() : LocalizationManager::GetTranslation(term);
}

}  // namespace

void JumpAction::Initialize() {
    InteractableItem::Initialize();
    const InteractableItemsManager* catalogue = InteractableItemsManager::instance;
    if (const InteractableItemData* data =
            catalogue ? catalogue->GetInteractableItemData(interactableItemName) : nullptr) {
        nameKey = data->nameKey;
        interactionKey = data->interactionKey;
    }
}

std::string JumpAction::localizedName() const { return Translate(nameKey); }
std::string JumpAction::localizedInteractionName() const { return Translate(interactionKey); }

void JumpAction::Interact() {
    if (interacting) return;
    interacting = true;
    StartCoroutine(OnJump());
}

Transform* JumpAction::GetNearestPoint() const {
    const PlayerController* pc = PlayerController::instance;
    if (!pc || !p1 || !p2) return p2.get();
    const Vector3 at = pc->transform().position();
    // With the player 1 m from p1 and 4 m from p2, 1 > 4 fails and p2 is returned, the far end.
    return Vector3::Distance(at, p1->position()) > Vector3::Distance(at, p2->position()) ? p1.get()
                                                                                         : p2.get();
}

Transform* JumpAction::GetCurrentPoint() const {
    const PlayerController* pc = PlayerController::instance;
    if (!pc || !p1 || !p2) return p2.get();
    const Vector3 at = pc->transform().position();
    return Vector3::Distance(at, p1->position()) < Vector3::Distance(at, p2->position()) ? p1.get()
                                                                                         : p2.get();
}

Routine JumpAction::OnJump() {
    PlayerController* pc = PlayerController::instance;
    if (!pc || !p1 || !p2) {
        interacting = false;
        co_return;
    }
    // The player can be destroyed while the coroutine is suspended, so this Ref is tested after
    // each wait, before pc or body is used again.
    const Ref<PlayerController> player(pc);
    pc->jumping = true;
    Log::Info("On Jump Start");
    co_await WaitForSeconds(kStartDelay);
    if (!player) co_return;

    // Both ends are chosen once, from where the player stands after the delay, and kept for the
    // whole jump.
    Transform* target = GetNearestPoint();
    Transform* takeOff = GetCurrentPoint();
    Transform& body = pc->transform();
    if (pc->controller) pc->controller->SetEnabled(false);
    // With both ends at the body's height, the distance test below measures only the horizontal
    // gap.
    if (fixHeightToPlayer) {
        const float height = body.position().y;
        for (Transform* point : {target, takeOff}) {
            Vector3 p = point->position();
            p.y = height;
            point->SetPosition(p);
        }
    }

    if (Vector3::Distance(body.position(), takeOff->position()) > kAutoMoveDistance) {
        // Only half the gap is closed: from 2 m away the body glides 1 m and jumps from there.
        const Vector3 halfway = Vector3::Lerp(body.position(), takeOff->position(), 0.5f);
        co_await Tweens::Move(body, halfway, kAutoMoveTime).SetEase(Ease::Linear);
        if (!player) co_return;
    }

    if (pc->controller) pc->controller->height = pc->height_crawl;
    co_await Tweens::Jump(body, target->position(), jumpHeight, 1, jumpDuration).SetEase(Ease::Linear);
    if (!player) co_return;

    if (pc->controller) {
        pc->controller->height = pc->height_standup;
        pc->controller->SetEnabled(true);
    }
    pc->jumping = false;
    interacting = false;
}
