/*
 * Drives swinging, one-way, double and sliding doors on top of ContainerBehaviour. Each kind poses
 * itself for its starting state, switches the navigation cut when a motion starts and hands its
 * tweens to Finish. The one-way door adds a closing cycle: a finished opening arms a trigger and a
 * timer, a body in the trigger stops the timer, and its leaving closes the door. The double door
 * relays steps to its partner leaf, with lastInteracted marking the leaf that leads.
 */
#include "src/items/Doors.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavmeshCut.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "src/hud/MessagesManager.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/player/PlayerInteraction.h"

using namespace engine;

namespace {
constexpr float kWrongSideMessageSeconds = 8.f;
constexpr float kPlayerCloseDelay = 0.1f;
constexpr float kOtherCloseDelay = 0.3f;
// Hit normals come from floating-point geometry, so an exact comparison with openDirection could
// refuse the right side.
constexpr float kNormalTolerance = 1e-3f;

// Only objects with one of these two tags count as somebody in the doorway.
bool IsBody(const Collider& other) { return other.CompareTag("Player") || other.CompareTag("Zov"); }
}  // namespace

// ---- Door ----

void Door::Initialize() {
    if (!navMeshCut) navMeshCut = GetComponent<NavmeshCut>();
    ContainerBehaviour::Initialize();
}

void Door::SetStartConfiguration() {
    // mTrans may still be empty before Initialize has run, so the object's own transform takes its
    // place.
    Transform& t = mTrans ? *mTrans : transform();
    const bool closed = startingState == ContainerState::CLOSED || startingState == ContainerState::CLOSED_WITH_KEY;
    t.SetLocalEulerAngles(closed ? rotationClosed : rotationOpened);
    // Closed and locked look alike but differ here: CLOSED_WITH_KEY takes rotationClosed yet has
    // the cut on, and only CLOSED turns it off.
    SetCut(navMeshCut.get(), startingState != ContainerState::CLOSED);
}

void Door::OnStartOpen() {
    SetCut(navMeshCut.get(), true);
    ContainerBehaviour::OnStartOpen();
}

void Door::OnAnimateOpen() {
    Tween tween = Tweens::LocalRotate(*mTrans, rotationOpened, openTime);
    Finish(tween, true);
}

void Door::OnStartClose() {
    SetCut(navMeshCut.get(), false);
    ContainerBehaviour::OnStartClose();
}

void Door::OnAnimateClose() {
    Tween tween = Tweens::LocalRotate(*mTrans, rotationClosed, closeTime);
    Finish(tween, false);
}

// A rewarded video stands in for the key: the catalogue's key goes into the hand for the unlock,
// then the hand is as it was.
void Door::CompleteInteract() {
    if (PlayerHoldsKey()) {
        Interact();
        return;
    }
    // Remembered before the key replaces it. With nothing carried, before stays null and picks the
    // branch below that only drops the carrying flag.
    const bool carrying = PlayerHand::Carrying();
    Ref<PuzleItemBehaviour> before = carrying ? PlayerHand::Current() : nullptr;
    PuzleItemBehaviour* key =
        InteractableItemsManager::instance ? InteractableItemsManager::instance->GetPuzleItem(containerKey) : nullptr;
    PlayerHand::Set(key, true);
    Interact();
    // Qualified so that the base version runs and not this override again; it hides the completing
    // button and clears canCompleteWithRV.
    InteractableItem::CompleteInteract();
    if (!before)
        PlayerHand::Set(PlayerHand::Current(), false);
    else
        PlayerHand::Set(before.get(), true);
}

// ---- OneDirectionDoor ----

void OneDirectionDoor::Start() {
    Door::Start();
    // A door that starts open keeps its trigger as it is; otherwise the trigger waits until
    // OnFinishAction finds the door opened.
    if (automaticCloseTrigger && state != ContainerState::OPENED) automaticCloseTrigger->SetEnabled(false);
}

void OneDirectionDoor::Interact() {
    // Any state but CLOSED is ignored, the locked one included.
    if (state != ContainerState::CLOSED) return;
    const PlayerInteraction* interaction = PlayerInteraction::instance;
    const RaycastHit* hit = interaction ? &interaction->lastInteractionHit : nullptr;
    const bool hitThisDoor = hit && hit->collider && &hit->collider->gameObject() == &gameObject();
    if (hitThisDoor) {
        // With openDirection 1, a normal whose x is 1 differs by 0 and the door opens; an x of -1
        // differs by 2, so only the message appears.
        if (std::fabs(hit->normal.x - openDirection) > kNormalTolerance) {
            if (MessagesManager::instance)
                MessagesManager::instance->ShowLocalizedMessage("canenter_direction", kWrongSideMessageSeconds);
            return;
        }
        openedByPlayer = true;
    } else {
        // The player's last hit was not on this door, so the opener is taken to be someone else:
        // no side check applies and the longer closing delay is used.
        openedByPlayer = false;
    }
    Open();
}

void OneDirectionDoor::OnFinishAction() {
    Door::OnFinishAction();
    // Only a door that ended up open may arm the trigger and the timer; otherwise a finished close
    // would schedule another one.
    if (state != ContainerState::OPENED) return;
    if (automaticCloseTrigger) automaticCloseTrigger->SetEnabled(true);
    // The delay gives the trigger time to report a body, which cancels the call. With nobody there
    // the door closes after 0.1 if the player opened it, or 0.3 otherwise.
    Invoke(&OneDirectionDoor::CheckAutomaticClose, openedByPlayer ? kPlayerCloseDelay : kOtherCloseDelay);
}

void OneDirectionDoor::CheckAutomaticClose() {
    bodyDetected = false;
    Close();
}

void OneDirectionDoor::Close() {
    // A close already on its way (someone closed it first) must not start it again mid-motion.
    CancelInvoke(&OneDirectionDoor::CheckAutomaticClose);
    // Off while the door swings shut, so that the trigger cannot ask for another close; the next
    // finished opening turns it on again.
    if (automaticCloseTrigger) automaticCloseTrigger->SetEnabled(false);
    Door::Close();
}

void OneDirectionDoor::OnTriggerEnter(Collider& other) {
    if (!IsBody(other)) return;
    CancelInvoke(&OneDirectionDoor::CheckAutomaticClose);
    bodyDetected = true;
}

void OneDirectionDoor::OnTriggerStay(Collider& other) {
    CancelInvoke(&OneDirectionDoor::CheckAutomaticClose);
    if (IsBody(other)) {
        bodyDetected = true;
        return;
    }
    bodyDetected = false;
    Close();
}

void OneDirectionDoor::OnTriggerExit(Collider& other) {
    if (!IsBody(other)) return;
    CancelInvoke(&OneDirectionDoor::CheckAutomaticClose);
    bodyDetected = false;
    // Leaving closes the door at once, without the delay used after an opening.
    Close();
}

void OneDirectionDoorTrigger::OnTriggerEnter(Collider& other) {
    if (door) door->OnTriggerEnter(other);
}
void OneDirectionDoorTrigger::OnTriggerStay(Collider& other) {
    if (door) door->OnTriggerStay(other);
}
void OneDirectionDoorTrigger::OnTriggerExit(Collider& other) {
    if (door) door->OnTriggerExit(other);
}

// ---- DoubleDoor ----

void DoubleDoor::Initialize() {
    interactableItemName = InteractableItemName::DOOR;
    if (!navMeshCut) navMeshCut = GetComponent<NavmeshCut>();
    ContainerBehaviour::Initialize();
}

// The partner is whichever of the two entries carries a DoubleDoor other than this one. The result
// is null when that entry is empty or lacks the component, and then no step is relayed.
DoubleDoor* DoubleDoor::OtherLeaf() const {
    for (const Ref<Transform>& leaf : {door1, door2}) {
        if (!leaf) continue;
        DoubleDoor* other = leaf->GetComponent<DoubleDoor>();
        if (other && other != this) return other;
    }
    return nullptr;
}

void DoubleDoor::SetStartConfiguration() {
    const bool closed = startingState == ContainerState::CLOSED || startingState == ContainerState::CLOSED_WITH_KEY;
    if (door1) door1->SetLocalEulerAngles(closed ? rotationClosedDoor1 : rotationOpenedDoor1);
    if (door2) door2->SetLocalEulerAngles(closed ? rotationClosedDoor2 : rotationOpenedDoor2);
    SetCut(navMeshCut.get(), startingState != ContainerState::CLOSED);
}

void DoubleDoor::Open() {
    // Set before the base call, because the steps of the motion read it to decide whether to
    // relay.
    lastInteracted = true;
    ContainerBehaviour::Open();
}

void DoubleDoor::Close() {
    lastInteracted = true;
    ContainerBehaviour::Close();
}

// Each step of the motion runs on this leaf and, when the player used this leaf, on the other one.
void DoubleDoor::AlsoOnOtherLeaf(void (DoubleDoor::*step)()) {
    // The partner gets the step with its own flag false, so the relay ends here instead of
    // bouncing between the leaves for ever.
    if (!lastInteracted) return;
    if (DoubleDoor* other = OtherLeaf()) (other->*step)();
}

// One leaf turns both transforms, each with its own tween, so the animate steps are not relayed as
// the start, end and finish steps are. An empty door reference just leaves that side out.
void DoubleDoor::AnimateLeaves(bool opening) {
    const float duration = opening ? openTime : closeTime;
    if (door1) {
        Tween first = Tweens::LocalRotate(*door1, opening ? rotationOpenedDoor1 : rotationClosedDoor1, duration);
        Finish(first, opening);
    }
    if (door2) {
        Tween second = Tweens::LocalRotate(*door2, opening ? rotationOpenedDoor2 : rotationClosedDoor2, duration);
        Finish(second, opening, false);
    }
}

void DoubleDoor::OnStartOpen() {
    SetCut(navMeshCut.get(), true);
    ContainerBehaviour::OnStartOpen();
    AlsoOnOtherLeaf(&DoubleDoor::OnStartOpen);
}

void DoubleDoor::OnAnimateOpen() { AnimateLeaves(true); }

void DoubleDoor::OnEndOpen() {
    ContainerBehaviour::OnEndOpen();
    AlsoOnOtherLeaf(&DoubleDoor::OnEndOpen);
}

void DoubleDoor::OnStartClose() {
    SetCut(navMeshCut.get(), false);
    ContainerBehaviour::OnStartClose();
    AlsoOnOtherLeaf(&DoubleDoor::OnStartClose);
}

void DoubleDoor::OnAnimateClose() { AnimateLeaves(false); }

void DoubleDoor::OnEndClose() {
    ContainerBehaviour::OnEndClose();
    AlsoOnOtherLeaf(&DoubleDoor::OnEndClose);
}

void DoubleDoor::OnFinishAction() {
    ContainerBehaviour::OnFinishAction();
    AlsoOnOtherLeaf(&DoubleDoor::OnFinishAction);
    // Cleared last, since the relay above still needs it; the next motion may be led by the
    // partner.
    lastInteracted = false;
}

// ---- VerticalDoor ----

void VerticalDoor::Initialize() {
    interactableItemName = InteractableItemName::DOOR;
    if (!navMeshCut) navMeshCut = GetComponent<NavmeshCut>();
    ContainerBehaviour::Initialize();
}

void VerticalDoor::SetStartConfiguration() {
    Transform& t = mTrans ? *mTrans : transform();
    const bool closed = startingState == ContainerState::CLOSED || startingState == ContainerState::CLOSED_WITH_KEY;
    t.SetLocalPosition(closed ? positionClosed : positionOpened);
    SetCut(navMeshCut.get(), startingState != ContainerState::CLOSED);
}

void VerticalDoor::Interact() {
    // Tested before the base call, so that the shake goes by the state the door had when it was
    // used.
    if (state == ContainerState::CLOSED_WITH_KEY && mTrans)
        Tweens::ShakePosition(*mTrans, 0.5f, shakeVector, 10, 90.f, true);
    ContainerBehaviour::Interact();
}

void VerticalDoor::CompleteInteract() {
    // Dropping the lock first makes the Interact below treat this as an ordinary closed door,
    // without the shake. Unlike Door, no key passes through the hand.
    state = ContainerState::CLOSED;
    InteractableItem::CompleteInteract();
    Interact();
}

void VerticalDoor::OnStartOpen() {
    SetCut(navMeshCut.get(), true);
    ContainerBehaviour::OnStartOpen();
}

void VerticalDoor::OnAnimateOpen() {
    Tween tween = Tweens::LocalMove(*mTrans, positionOpened, openTime);
    Finish(tween, true);
    // timeToDisable counts from the start of the opening. The object then stays off while the door
    // stands open and returns through the timer that OnAnimateClose starts.
    if (needToDisableDuringAnimation) Invoke(&VerticalDoor::DisableDuringAnimation, timeToDisable);
}

void VerticalDoor::OnStartClose() {
    SetCut(navMeshCut.get(), false);
    ContainerBehaviour::OnStartClose();
}

void VerticalDoor::OnAnimateClose() {
    Tween tween = Tweens::LocalMove(*mTrans, positionClosed, closeTime);
    Finish(tween, false);
    if (needToDisableDuringAnimation) Invoke(&VerticalDoor::EnableAfterAnimation, timeToEnable);
}

void VerticalDoor::DisableDuringAnimation() {
    if (objectToDisableDuringAnimation) objectToDisableDuringAnimation->SetActive(false);
}

void VerticalDoor::EnableAfterAnimation() {
    if (objectToDisableDuringAnimation) objectToDisableDuringAnimation->SetActive(true);
}
