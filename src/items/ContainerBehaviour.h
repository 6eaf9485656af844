#pragma once
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "src/items/InteractableItem.h"
#include "src/core/ItemNames.h"

namespace engine {
class Collider;
class GameObject;
class NavmeshCut;
class Tween;
}  // namespace engine

MORLATCH_ENUM(ContainerState, int, OPENED = 0, CLOSED = 1, CLOSED_WITH_KEY = 2, CLOSING = 3, OPENING = 4)
MORLATCH_ENUM(AxisType, int, FORWARD = 0, RIGHT = 1)

// The common base of doors, garage doors and drawers: a five-state open/close machine with an
// optional key, sounds and noise for the enemy. Subclasses only supply the motion, a tween of the
// object's local rotation or position; when it ends the object settles in its new state.
class ContainerBehaviour : public InteractableItem {
public:
    InteractableItemName interactableItemName = InteractableItemName::DOOR;  // scene data
    ContainerState state = ContainerState::CLOSED;
    ContainerState startingState = ContainerState::CLOSED;  // scene data
    float openTime = 0.5f;
    float closeTime = 0.5f;
    engine::Ref<engine::Collider> mCollider;  // scene data when the object has none of its own
    bool useDefaultCurve = false;             // scene data
    engine::AnimationCurve customOpenCurve;   // scene data
    engine::AnimationCurve customCloseCurve;  // scene data
    int openDefaultCurve = 0;                 // scene data: number of the easing
    int closeDefaultCurve = 0;                // scene data
    std::string openSoundClip;                // scene data
    std::string closeSoundClip;               // scene data
    bool closeSoundOnFinish = false;          // scene data
    std::string tryOpenSoundClip;             // scene data
    std::string nameKey;
    std::string interactionKey;
    PuzleItemName containerKey = PuzleItemName::NONE;  // scene data
    engine::Ref<engine::GameObject> keyUsedGraphic;    // scene data
    std::string lockedMessageKey;                      // scene data
    float noiseDistance = 2.5f;

    std::string localizedName() const override;
    std::string localizedInteractionName() const override;
    void Initialize() override;
    void Interact() override;

    // Virtual operations, in slot order.
    virtual void SetStartConfiguration() {}
    virtual void OnFinishAction();
    virtual void Open();
    virtual void OnStartOpen();
    virtual void OnAnimateOpen() {}
    virtual void OnEndOpen();
    virtual void Close();
    virtual void OnAnimateClose() {}
    virtual void OnStartClose();
    virtual void OnEndClose();

    void Start() override;

protected:
    // Eases `tween` for opening or closing and makes its end settle the state.
    void Finish(engine::Tween& tween, bool opening, bool callsFinish = true);
    void CopyTerms();
    static void SetCut(engine::NavmeshCut* cut, bool on);
    bool PlayerHoldsKey() const;
};
