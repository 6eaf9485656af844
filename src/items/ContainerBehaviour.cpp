/*
 * Runs the open and close cycle that subclasses animate. Interact chooses by state; Open and Close
 * each call a start, an animate and an end hook in that order. The end hook marks the motion as
 * running, and the tween's completion, wired up by Finish, calls OnFinishAction to settle the
 * state. Name and interaction terms come from the item catalogue.
 */
#include "src/items/ContainerBehaviour.h"

#include "src/core/GameEvents.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/navigation/NavmeshCut.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "src/core/Gameplay.h"
#include "src/hud/MessagesManager.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"

using namespace engine;

namespace {
constexpr float kLockedMessageSeconds = 10.f;
}

std::string ContainerBehaviour::localizedName() const { return LocalizationManager::GetTranslation(nameKey); }
std::string ContainerBehaviour::localizedInteractionName() const {
    return LocalizationManager::GetTranslation(interactionKey);
}

void ContainerBehaviour::CopyTerms() {
    const InteractableItemData* record =
        InteractableItemsManager::instance
            ? InteractableItemsManager::instance->GetInteractableItemData(interactableItemName)
            : nullptr;
    // Without a catalogue or a record the keys stay as they are, so Start can try again.
    if (!record) return;
    nameKey = record->nameKey;
    interactionKey = record->interactionKey;
}

void ContainerBehaviour::Initialize() {
    if (!mTrans) mTrans = &transform();
    if (const int layer = LayerMask::NameToLayer("Interactable"); layer >= 0) gameObject().SetLayer(layer);
    CopyTerms();
    // A container with just an opening sound uses it for closing too.
    if (!openSoundClip.empty() && closeSoundClip.empty()) closeSoundClip = openSoundClip;
    // Runs before state takes its starting value, so an override should read startingState, not
    // state.
    SetStartConfiguration();
    state = startingState;
    // The object's own collider takes precedence over one assigned in scene data.
    if (Collider* own = GetComponent<Collider>()) mCollider = own;
    if (!mCollider) Log::Warning("El objeto " + gameObject().name() + " no tiene collider");
}

// A catalogue made later in the same file than this object is there by now.
void ContainerBehaviour::Start() {
    if (nameKey.empty()) CopyTerms();
}

void ContainerBehaviour::SetCut(NavmeshCut* cut, bool on) {
    if (cut) cut->SetEnabled(on);
}

bool ContainerBehaviour::PlayerHoldsKey() const {
    const PuzleItemBehaviour* held = PlayerHand::Current();
    return PlayerHand::Carrying() && held && held->itemName == containerKey;
}

void ContainerBehaviour::Interact() {
    switch (state) {
        case ContainerState::OPENED: Close(); break;
        case ContainerState::CLOSED: Open(); break;
        // Unlocking and opening take two presses: the key turns CLOSED_WITH_KEY into CLOSED, and
        // the next Interact opens.
        case ContainerState::CLOSED_WITH_KEY:
            if (PlayerHoldsKey()) {
                state = ContainerState::CLOSED;
                if (Gameplay::instance) Gameplay::instance->OnUsePuzleItem(containerKey);
            } else {
                if (MessagesManager::instance && !lockedMessageKey.empty())
                    MessagesManager::instance->ShowLocalizedMessage(lockedMessageKey, kLockedMessageSeconds);
                if (!tryOpenSoundClip.empty())
                    AudioManager::Get().PlaySound3DAtVector(tryOpenSoundClip, transform().position());
            }
            break;
        case ContainerState::OPENING:
        case ContainerState::CLOSING: break;  // a motion is never interrupted
    }
}

// The state becomes OPENING after OnAnimateOpen returns, so the tween must end later than that:
// OnFinishAction ignores a container still marked CLOSED.
void ContainerBehaviour::Open() {
    OnStartOpen();
    OnAnimateOpen();
    OnEndOpen();
}

void ContainerBehaviour::OnStartOpen() {
    if (!openSoundClip.empty()) AudioManager::Get().PlaySound3DAtVector(openSoundClip, transform().position());
    // Raised even when there is no sound clip.
    GameEvents::noise.Raise(transform().position(), noiseDistance, tag());
    // Open can be called without Interact's state check, so an earlier tween may still be moving
    // the object.
    if (mTrans) Tweens::Kill(*mTrans);
}

void ContainerBehaviour::OnEndOpen() { state = ContainerState::OPENING; }

void ContainerBehaviour::Close() {
    OnStartClose();
    OnAnimateClose();
    OnEndClose();
}

void ContainerBehaviour::OnStartClose() {
    // With closeSoundOnFinish the clip waits for OnFinishAction, when the motion has ended.
    if (!closeSoundOnFinish && !closeSoundClip.empty())
        AudioManager::Get().PlaySound3DAtVector(closeSoundClip, transform().position());
    GameEvents::noise.Raise(transform().position(), noiseDistance, tag());
    if (mTrans) Tweens::Kill(*mTrans);
}

void ContainerBehaviour::OnEndClose() { state = ContainerState::CLOSING; }

// Settles a running motion; in the three resting states it does nothing.
void ContainerBehaviour::OnFinishAction() {
    if (state == ContainerState::OPENING) {
        state = ContainerState::OPENED;
    } else if (state == ContainerState::CLOSING) {
        if (closeSoundOnFinish && !closeSoundClip.empty())
            AudioManager::Get().PlaySound3DAtVector(closeSoundClip, transform().position());
        state = ContainerState::CLOSED;
    }
}

void ContainerBehaviour::Finish(Tween& tween, bool opening, bool callsFinish) {
    if (useDefaultCurve) {
        const std::optional<Ease> ease = EaseFromValue(opening ? openDefaultCurve : closeDefaultCurve);
        // A number that matches no easing falls back to OutQuad.
        tween.SetEase(ease.value_or(Ease::OutQuad));
    } else {
        const AnimationCurve& curve = opening ? customOpenCurve : customCloseCurve;
        // An empty custom curve leaves the tween's own easing in place.
        if (curve.length() > 0) tween.SetEase(curve);
    }
    // Holds a Ref because the object may be gone when the tween ends. Pass callsFinish as false
    // for an extra tween beside the main one; if shorter, it would settle the state too early.
    if (callsFinish) tween.OnComplete([self = Ref<ContainerBehaviour>(this)] {
        if (self) self->OnFinishAction();
    });
}
