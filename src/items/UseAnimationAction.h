#pragma once
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "src/core/ItemNames.h"
#include "src/items/KindInteractable.h"

namespace engine {
class Transform;
}

MORLATCH_ENUM(ActionAnimationName, int, WINDOW_ROPE_TRANSITION = 0, WINDOW_JUMP = 1)

// One direction of an animated passage: where the camera starts, what it hangs from while the clip
// plays, where the player ends up, and the camera clip.
struct AnimationActionData {
    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::Transform> startPoint;
    engine::Ref<engine::Transform> endPoint;
    engine::AnimationClip actionAnimation;
};

// A passage crossed in a scripted camera move (down the rope from the window, a jump through a
// window), in whichever direction the player approaches from.
class UseAnimationAction : public KindInteractable {
public:
    ActionAnimationName actionAnimationName = ActionAnimationName::WINDOW_ROPE_TRANSITION;  // scene data
    AnimationActionData forwardAnimation;                                                   // scene data
    AnimationActionData reverseAnimation;                                                   // scene data
    engine::Vector3 cameraPositionTemp;
    engine::Vector3 cameraEulerTemp;

    void Initialize() override;
    void Interact() override;

    // The direction to play: forward when the player is strictly nearer its start, else reverse.
    AnimationActionData& GetCurrentAnimation();
    void OnStartAnimation();
    void OnEndAnimation();
    void OnMakeItAvailable();
    // Authoring: preview the camera points on the object named "PlayerCam".
    void SetCameraAtStart();
    void SetCameraAtEnd();
    void SetCameraToDefaultPositionAndRotation();

    void Start() override;

private:
    void SetCameraAt(const engine::Ref<engine::Transform>& point);
};
