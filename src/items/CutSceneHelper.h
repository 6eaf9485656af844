#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class UseAnimationAction;
namespace engine {
class Transform;
}

// An authoring aid for the animated passages: puts its own object (a preview camera) at the start or
// end point of the passage's forward or reverse animation and back where it stood. Its operations are
// bound to timeline signals in scene data; the game itself never calls them.
class CutSceneHelper : public engine::Component {
public:
    engine::Vector3 startLocalPosition;  // the forward animation's points, as the last data check read them
    engine::Vector3 startLocalForward;
    engine::Vector3 endLocalPosition;
    engine::Vector3 endLocalForward;
    engine::Ref<UseAnimationAction> cutscene;  // scene data
    engine::Vector3 defaultPosition;
    engine::Vector3 defaultRotation;
    bool initialized = false;
    int siblingIndex = 0;
    bool cutSceneStarted = false;
    bool cutSceneEnabledOnStart = false;

    void Init();
    void RevertInit();
    void StartCutScene();
    void EndCutScene();
    void CancelCutScene();
    void SetForwardStartPosition();
    void SetReverseStartPosition();
    void SetForwardEndPosition();
    void SetReverseEndPosition();

private:
    bool CheckData();
    void AttachAtStart(engine::Transform* start);
    void AttachAtEnd(engine::Transform* start, engine::Transform* end);
};
