/*
 * Builds a tween from the component's fields and controls it. Create reads the object's present
 * value, works out where the tween starts and ends, and keeps the result in tween_. Play and
 * Restart call it only when there is no active tween, so later replays reuse the start values of
 * the first. Kill empties the handle, which makes the next Play or Restart read the values afresh.
 * The static methods apply one of these calls to the enabled animations of an object.
 */
#include "engine/tween/TweenAnimation.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

// The value the animation runs between, for the kinds that take a Vector3.
Vector3 CurrentVector(Transform& t, TweenAnimationType type) {
    // The kinds listed here, in SetVector, in VectorTween and in the first group of Create have to
    // match; a kind missing here would silently start from zero.
    switch (type) {
        case TweenAnimationType::Move: return t.position();
        case TweenAnimationType::LocalMove: return t.localPosition();
        case TweenAnimationType::Rotate: return t.eulerAngles();
        case TweenAnimationType::LocalRotate: return t.localEulerAngles();
        case TweenAnimationType::Scale: return t.localScale();
        default: return Vector3::zero();
    }
}

// Used for `from` animations, to put the object at the given value before the tween is made.
void SetVector(Transform& t, TweenAnimationType type, Vector3 v) {
    switch (type) {
        case TweenAnimationType::Move: t.SetPosition(v); break;
        case TweenAnimationType::LocalMove: t.SetLocalPosition(v); break;
        case TweenAnimationType::Rotate: t.SetEulerAngles(v); break;
        case TweenAnimationType::LocalRotate: t.SetLocalEulerAngles(v); break;
        case TweenAnimationType::Scale: t.SetLocalScale(v); break;
        default: break;
    }
}

Tween VectorTween(Transform& t, TweenAnimationType type, Vector3 end, float duration) {
    switch (type) {
        case TweenAnimationType::Move: return Tweens::Move(t, end, duration);
        case TweenAnimationType::LocalMove: return Tweens::LocalMove(t, end, duration);
        case TweenAnimationType::Rotate: return Tweens::Rotate(t, end, duration);
        case TweenAnimationType::LocalRotate: return Tweens::LocalRotate(t, end, duration);
        // Scale takes the default branch, as Create passes only the five vector kinds.
        default: return Tweens::Scale(t, end, duration);
    }
}

// Disabled animations are neither called nor counted.
template <class Fn> int ForEachAnimation(GameObject& object, Fn fn) {
    int count = 0;
    for (TweenAnimation* animation : object.GetComponents<TweenAnimation>()) {
        if (!animation->enabled()) continue;
        fn(*animation);
        ++count;
    }
    return count;
}

}  // namespace

// A kind whose component is missing leaves `made` empty, and the check after the switch reports
// it. Returns false in that case and leaves tween_ as it was.
bool TweenAnimation::Create() {
    Tween made;
    switch (animationType) {
        case TweenAnimationType::Move:
        case TweenAnimationType::LocalMove:
        case TweenAnimationType::Rotate:
        case TweenAnimationType::LocalRotate:
        case TweenAnimationType::Scale: {
            Transform& t = transform();
            const Vector3 own = CurrentVector(t, animationType);
            // With own x = 10 and endValue x = 5, relative gives 15 and absolute gives 5.
            const Vector3 given = relative ? own + endValue : endValue;
            // A tween reads its start when it begins, so the object is moved first. With own 10
            // and given 15 it jumps to 15 now, waits there during any delay, then runs back to 10.
            if (from) SetVector(t, animationType, given);
            made = VectorTween(t, animationType, from ? own : given, duration);
            break;
        }
        case TweenAnimationType::ShakePosition:
            // endValue is the strength here, so `relative` and `from` play no part.
            made = Tweens::ShakePosition(transform(), duration, endValue);
            break;
        case TweenAnimationType::Fade: {
            CanvasGroup* group = GetComponent<CanvasGroup>();
            // The canvas group wins; the graphic is looked up only without one.
            Graphic* graphic = group ? nullptr : GetComponent<Graphic>();
            if (!group && !graphic) break;
            // A reference, so the write for `from` below reaches whichever component was found.
            float& alpha = group ? group->alpha : graphic->color.a;
            const float own = alpha;
            const float given = relative ? own + endFloat : endFloat;
            if (from) alpha = given;
            const float end = from ? own : given;
            made = group ? Tweens::Fade(*group, end, duration) : Tweens::Fade(*graphic, end, duration);
            break;
        }
        case TweenAnimationType::FillAmount: {
            Image* image = GetComponent<Image>();
            if (!image) break;
            const float own = image->fillAmount;
            const float given = relative ? own + endFloat : endFloat;
            if (from) image->SetFillAmount(given);
            made = Tweens::FillAmount(*image, from ? own : given, duration);
            break;
        }
    }
    if (!made.core()) {
        Log::Warning("TweenAnimation on '" + gameObject().name() + "': nothing to " + ToString(animationType));
        return false;
    }
    // Setting Unset would replace the easing the factory chose, such as Linear for a shake.
    if (ease != Ease::Unset) made.SetEase(ease);
    // With auto-kill off the tween stays active after completing, which Restart relies on to
    // replay it from its original start values.
    made.SetDelay(delay).SetLoops(loops, loopType).SetUnscaled(unscaled).SetAutoKill(false);
    tween_ = made;
    return true;
}

void TweenAnimation::Start() {
    if (autoPlay) Play();
}

void TweenAnimation::Play() {
    // A completed tween is still active, so Play neither rebuilds nor replays it; that takes
    // Restart.
    if (!tween_.IsActive() && !Create()) return;
    tween_.Play();
}

void TweenAnimation::Pause() { tween_.Pause(); }

void TweenAnimation::Restart() {
    if (!tween_.IsActive()) {
        // A new tween is already at its beginning, so there is nothing to rewind.
        Create();
        return;
    }
    tween_.Restart();
}

void TweenAnimation::Kill() {
    tween_.Kill();
    // Lets go of the core; from here IsComplete is false even if the tween had finished.
    tween_ = Tween();
}

// The tween is held by a shared core and could otherwise outlast the component that set it up.
void TweenAnimation::OnDestroy() { Kill(); }

int TweenAnimation::RestartAll(GameObject& object) {
    return ForEachAnimation(object, [](TweenAnimation& a) { a.Restart(); });
}

int TweenAnimation::PlayAll(GameObject& object) {
    return ForEachAnimation(object, [](TweenAnimation& a) { a.Play(); });
}

int TweenAnimation::KillAll(GameObject& object) {
    return ForEachAnimation(object, [](TweenAnimation& a) { a.Kill(); });
}

}  // namespace engine
