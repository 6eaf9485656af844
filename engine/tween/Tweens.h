#pragma once
#include <functional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class Object;
class Transform;

// Starting tweens. Each one begins on the frame it is made (after its delay), reads its start value
// then, and has the object it works on as its target: destroying that object ends the tween silently,
// and Kill(object) stops it. Defaults: easing OutQuad, game time, one pass, killed when complete.
struct Tweens final {
    // World position, local position, and one axis of the local position.
    static Tween Move(Transform& transform, Vector3 end, float duration);
    static Tween LocalMove(Transform& transform, Vector3 end, float duration);
    static Tween LocalMoveX(Transform& transform, float end, float duration);
    static Tween LocalMoveY(Transform& transform, float end, float duration);
    static Tween LocalMoveZ(Transform& transform, float end, float duration);

    // World and local rotation, the shortest way between the two orientations.
    static Tween Rotate(Transform& transform, Quaternion end, float duration);
    static Tween Rotate(Transform& transform, Vector3 endEuler, float duration);
    static Tween LocalRotate(Transform& transform, Quaternion end, float duration);
    static Tween LocalRotate(Transform& transform, Vector3 endEuler, float duration);

    static Tween Scale(Transform& transform, Vector3 end, float duration);
    static Tween Scale(Transform& transform, float end, float duration);

    // Moves the world position to `end` in `count` hops, each rising `height` above the straight line
    // between start and end (a parabola per hop); the easing drives the whole path.
    static Tween Jump(Transform& transform, Vector3 end, float height, int count, float duration);

    // Shakes the local position around where it was and puts it back at the end. `vibrato` is the
    // number of direction changes per second; `randomness` (0-180 degrees) how far each new direction
    // strays from straight back; with `fadeOut` the shake dies down towards the end. Directions come
    // from the seeded Random. Linear easing unless changed.
    static Tween ShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90.f, bool fadeOut = true);
    static Tween ShakePosition(Transform& transform, float duration, float strength, int vibrato = 10,
                               float randomness = 90.f, bool fadeOut = true);

    // Transparency: a canvas group's alpha, or the alpha of an image's or text's colour.
    static Tween Fade(CanvasGroup& group, float end, float duration);
    static Tween Fade(Graphic& graphic, float end, float duration);
    static Tween FillAmount(Image& image, float end, float duration);

    // Any float through a getter and setter. Without a target (SetTarget) nothing ends it but
    // completion or Kill, so the setter must stay valid that long.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);

    // An empty sequence to Append, Join and Insert tweens into (see SequenceTween); it starts with
    // the frame like any tween, so build it at once. Its own easing is Linear unless changed.
    static Tween Sequence();

    // Kills every tween of `target` (or of a component of the game object `target`); with `complete`
    // each first jumps to its end and fires its completion. Returns how many were running.
    static int Kill(const Object& target, bool complete = false);
    static void KillAll(bool complete = false);
    static bool IsTweening(const Object& target);
};

}  // namespace engine
