#pragma once
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class GameObject;

// What a TweenAnimation moves on its own object.
//   Move, LocalMove, Rotate, LocalRotate (Euler angles), Scale, ShakePosition (strength): `endValue`
//   Fade (the canvas group, else the image or text of the object), FillAmount (its image): `endFloat`
MORLATCH_ENUM(TweenAnimationType, int, Move, LocalMove, Rotate, LocalRotate, Scale, ShakePosition, Fade, FillAmount)

// A tween set up in scene data on the object it animates: an icon that pulses, a button that slides
// in when its window opens. It plays when the object starts (autoPlay) and can be restarted from its
// start values any number of times, so it is kept after completing; RestartAll replays every one on
// an object (the hints alert, the end window's rate button).
//
// `relative` makes the end value an offset from the start; `from` plays from the given value back
// to the object's own. Start values are those the object has when the tween is first made.
class TweenAnimation : public Component {
public:
    TweenAnimationType animationType = TweenAnimationType::LocalMove;
    Vector3 endValue;
    float endFloat = 0.f;
    float duration = 1.f;
    float delay = 0.f;
    Ease ease = Ease::Unset;  // the kind's own: OutQuad, or Linear for a shake
    int loops = 1;  // -1 repeats forever
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool from = false;
    bool autoPlay = true;
    bool unscaled = false;

    // Makes the tween if it does not exist yet and plays it on from where it is.
    void Play();
    void Pause();
    // Back to the start values and playing from the beginning, delay included.
    void Restart();
    // Ends the tween where it is; the next Play or Restart makes a new one from the present values.
    void Kill();
    bool IsPlaying() const { return tween_.IsPlaying(); }
    bool IsComplete() const { return tween_.IsComplete(); }
    const Tween& tween() const { return tween_; }

    // Every enabled animation on the object (not its children); returns how many.
    static int RestartAll(GameObject& object);
    static int PlayAll(GameObject& object);
    static int KillAll(GameObject& object);

    void Start() override;
    void OnDestroy() override;

private:
    bool Create();

    Tween tween_;
};

}  // namespace engine
