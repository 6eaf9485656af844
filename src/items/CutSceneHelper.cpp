/*
 * Moves its own object between the points of an animation and back to a recorded pose, showing the
 * animation's object meanwhile. Init has to run before EndCutScene, which restores the position,
 * angles and sibling index stored there. The four position setters go through CheckData first and
 * move nothing when it fails.
 */
#include "src/items/CutSceneHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "src/items/UseAnimationAction.h"

using namespace engine;

void CutSceneHelper::Init() {
    defaultPosition = transform().position();
    defaultRotation = transform().eulerAngles();
    siblingIndex = transform().GetSiblingIndex();
    initialized = true;
}

// Only the flag goes; the recorded pose stays, so EndCutScene can still restore it.
void CutSceneHelper::RevertInit() { initialized = false; }

void CutSceneHelper::StartCutScene() {
    cutSceneStarted = true;
    if (!cutscene) return;
    // Read before the activation below, so that EndCutScene can hide the object again if it was
    // hidden.
    cutSceneEnabledOnStart = cutscene->gameObject().activeSelf();
    cutscene->gameObject().SetActive(true);
}

void CutSceneHelper::EndCutScene() {
    cutSceneStarted = false;
    // Detaching comes first, so that the sibling index counts among the root objects.
    transform().SetParent(nullptr);
    transform().SetSiblingIndex(siblingIndex);
    transform().SetPosition(defaultPosition);
    transform().SetEulerAngles(defaultRotation);
    if (cutscene) cutscene->gameObject().SetActive(cutSceneEnabledOnStart);
}

void CutSceneHelper::CancelCutScene() { EndCutScene(); }

// Without a cutscene the four vectors are zeroed; when only the forward points are missing they
// keep their last values. The reverse setters depend on this forward check too.
bool CutSceneHelper::CheckData() {
    if (!cutscene) {
        Log::Warning("Debes asignar un componente UseAnimationAction para obtener la informacion");
        startLocalPosition = startLocalForward = endLocalPosition = endLocalForward = Vector3::zero();
        return false;
    }
    const AnimationActionData& forward = cutscene->forwardAnimation;
    if (!forward.startPoint || !forward.endPoint) {
        Log::Warning("Debes asignar una posicion de inicio y final para obtener la información");
        return false;
    }
    startLocalPosition = forward.startPoint->localPosition();
    startLocalForward = forward.startPoint->forward();
    endLocalPosition = forward.endPoint->localPosition();
    endLocalForward = forward.endPoint->forward();
    return true;
}

void CutSceneHelper::AttachAtStart(Transform* start) {
    if (!start) return;  // a reverse animation without its points
    transform().SetParent(start, false);
    transform().SetLocalPosition(Vector3::zero());
    transform().SetLocalEulerAngles(Vector3::zero());
}

void CutSceneHelper::AttachAtEnd(Transform* start, Transform* end) {
    if (!start || !end) return;
    // Parented to the start but placed at the end in world terms, so the local pose becomes the
    // end as seen from the start.
    transform().SetParent(start);
    transform().SetPosition(end->position());
    transform().SetRotation(end->rotation());
}

void CutSceneHelper::SetForwardStartPosition() {
    if (CheckData()) AttachAtStart(cutscene->forwardAnimation.startPoint.get());
}

void CutSceneHelper::SetReverseStartPosition() {
    if (CheckData()) AttachAtStart(cutscene->reverseAnimation.startPoint.get());
}

void CutSceneHelper::SetForwardEndPosition() {
    if (CheckData()) AttachAtEnd(cutscene->forwardAnimation.startPoint.get(), cutscene->forwardAnimation.endPoint.get());
}

void CutSceneHelper::SetReverseEndPosition() {
    if (CheckData()) AttachAtEnd(cutscene->reverseAnimation.startPoint.get(), cutscene->reverseAnimation.endPoint.get());
}
