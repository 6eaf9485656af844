/*
 * Builds tweens for transforms, UI alpha and fill, and plain floats, and starts them. Most
 * factories pass a getter, a setter and a mixing function to ValueTween, which wraps them in the
 * begin and apply closures of a PropertyTween; the shake and the free-form float write their
 * closures directly. Begin stores the start state in shared storage that apply reads on every
 * render, so begin has to run first. Launch hands the finished tween to the current world's
 * manager and returns a handle that shares it.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/PropertyTween.h"
#include "engine/tween/SequenceTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

// The manager and the returned handle share ownership. Without a world the handle is empty and
// nothing keeps the tween, so it is gone once the factory returns.
Tween Launch(std::shared_ptr<TweenCore> tween) {
    TweenManager* manager = TweenManager::Current();
    if (!manager) {
        Log::Warning("A tween was started with no world to run it");
        return Tween();
    }
    manager->Add(tween);
    return Tween(std::move(tween));
}

std::shared_ptr<PropertyTween> NewTween(float duration) {
    auto tween = std::make_shared<PropertyTween>();
    // A negative duration becomes 0, which the turn count in ShakePosition relies on. NaN becomes
    // 0 too: max keeps its first argument when the comparison is false.
    tween->duration = std::max(0.f, duration);
    return tween;
}

// A tween of one value of `target`: read by `get` when the tween begins, written by `set` with
// `mix(start, end, easedProgress)` every frame.
template <class T, class Target, class Get, class Set, class Mix>
Tween ValueTween(Target& target, Get get, Set set, T end, float duration, Mix mix) {
    auto tween = NewTween(duration);
    tween->SetTarget(target);
    Ref<Target> ref(target);
    // Shared because begin and apply are separate closures: with a copy in each, apply would never
    // see the value begin reads.
    auto start = std::make_shared<T>();
    tween->begin = [ref, start, get] {
        if (Target* t = ref.get()) *start = get(*t);
    };
    tween->apply = [ref, start, end, set, mix](float eased) {
        if (Target* t = ref.get()) set(*t, mix(*start, end, eased));
    };
    return Launch(tween);
}

// The mixes are unclamped so that an easing or curve that leaves 0..1 can overshoot: from 0 to 10,
// an eased progress of 1.1 gives 11.
Vector3 MixVector(Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); }
float MixFloat(float a, float b, float t) { return Mathf::LerpUnclamped(a, b, t); }
Quaternion MixRotation(Quaternion a, Quaternion b, float t) { return Quaternion::SlerpUnclamped(a, b, t); }

Tween LocalMoveAxis(Transform& transform, int axis, float end, float duration) {
    return ValueTween(
        transform, [axis](Transform& t) { return t.localPosition()[axis]; },
        [axis](Transform& t, float v) {
            // Reads the position afresh on each write and replaces one component, so tweens on
            // other axes, or code moving them, can run at the same time without being overwritten.
            Vector3 p = t.localPosition();
            p[axis] = v;
            t.SetLocalPosition(p);
        },
        end, duration, MixFloat);
}

// A unit direction roughly opposite `previous`: turned away from straight back by up to
// `randomness` degrees about a random axis across it.
Vector3 NextShakeDirection(Vector3 previous, float randomness) {
    const Vector3 back = -previous;
    // The cross product is perpendicular to `back`, so turning about it tilts the direction by the
    // full angle.
    Vector3 axis = Vector3::Cross(back, Random::onUnitSphere());
    // A random vector almost parallel to `back` gives a near-zero product with no usable
    // direction. Up takes its place, and if `back` is itself vertical, right does, which is then
    // perpendicular to it.
    if (axis.sqrMagnitude() < 1e-8f) axis = Vector3::Cross(back, Vector3::up());
    if (axis.sqrMagnitude() < 1e-8f) axis = Vector3::right();
    // With 0 the shake goes straight back and forth, with 90 it can turn as far as sideways, and
    // with 180 it may even carry on the same way.
    const float angle = Random::Range(-randomness, randomness);
    return (Quaternion::AngleAxis(angle, axis.normalized()) * back).normalized();
}

}  // namespace

Tween Tweens::Move(Transform& transform, Vector3 end, float duration) {
    return ValueTween(
        transform, [](Transform& t) { return t.position(); }, [](Transform& t, Vector3 v) { t.SetPosition(v); },
        end, duration, MixVector);
}

Tween Tweens::LocalMove(Transform& transform, Vector3 end, float duration) {
    return ValueTween(
        transform, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vector3 v) { t.SetLocalPosition(v); }, end, duration, MixVector);
}

Tween Tweens::LocalMoveX(Transform& transform, float end, float duration) {
    return LocalMoveAxis(transform, 0, end, duration);
}
Tween Tweens::LocalMoveY(Transform& transform, float end, float duration) {
    return LocalMoveAxis(transform, 1, end, duration);
}
Tween Tweens::LocalMoveZ(Transform& transform, float end, float duration) {
    return LocalMoveAxis(transform, 2, end, duration);
}

Tween Tweens::Rotate(Transform& transform, Quaternion end, float duration) {
    return ValueTween(
        transform, [](Transform& t) { return t.rotation(); }, [](Transform& t, Quaternion q) { t.SetRotation(q); },
        end, duration, MixRotation);
}

// A quaternion holds an orientation, not a number of turns. From no rotation, a full turn about
// one axis moves nothing, and three quarters of a turn plays as a quarter turn the other way.
Tween Tweens::Rotate(Transform& transform, Vector3 endEuler, float duration) {
    return Rotate(transform, Quaternion::Euler(endEuler), duration);
}

Tween Tweens::LocalRotate(Transform& transform, Quaternion end, float duration) {
    return ValueTween(
        transform, [](Transform& t) { return t.localRotation(); },
        [](Transform& t, Quaternion q) { t.SetLocalRotation(q); }, end, duration, MixRotation);
}

Tween Tweens::LocalRotate(Transform& transform, Vector3 endEuler, float duration) {
    return LocalRotate(transform, Quaternion::Euler(endEuler), duration);
}

Tween Tweens::Scale(Transform& transform, Vector3 end, float duration) {
    return ValueTween(
        transform, [](Transform& t) { return t.localScale(); }, [](Transform& t, Vector3 v) { t.SetLocalScale(v); },
        end, duration, MixVector);
}

Tween Tweens::Scale(Transform& transform, float end, float duration) {
    return Scale(transform, Vector3(end, end, end), duration);
}

Tween Tweens::Jump(Transform& transform, Vector3 end, float height, int count, float duration) {
    const int hops = std::max(1, count);
    return ValueTween(
        transform, [](Transform& t) { return t.position(); }, [](Transform& t, Vector3 v) { t.SetPosition(v); },
        end, duration, [height, hops](Vector3 start, Vector3 target, float eased) {
            Vector3 p = Vector3::LerpUnclamped(start, target, eased);
            // Only the hop is clamped; the straight-line part above still follows an overshooting
            // easing. With 2 hops, eased 0.25 gives along 0.5 and phase 0.5, so the full height;
            // 0.625 gives along 1.25 and phase 0.25, so 4 * 0.25 * 0.75 = 0.75 of it. At eased 1
            // the phase is 0, which lands exactly on the end.
            const float along = Mathf::Clamp01(eased) * static_cast<float>(hops);
            const float phase = along - std::floor(along);  // 0 at each landing, 1/2 at the top
            p.y += height * 4.f * phase * (1.f - phase);
            return p;
        });
}

Tween Tweens::ShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                            bool fadeOut) {
    auto tween = NewTween(duration);
    // Gives each segment of the path the same time; the default OutQuad would crowd the turns into
    // the beginning.
    tween->ease = Ease::Linear;
    tween->SetTarget(transform);
    Ref<Transform> ref(transform);
    struct Path {
        Vector3 origin;
        std::vector<Vector3> points;  // offsets from origin: 0, the shake's turning points, 0
    };
    auto path = std::make_shared<Path>();
    const float spread = Mathf::Clamp(randomness, 0.f, 180.f);
    // The number of segments in the path: vibrato 10 over 0.5 seconds gives 5, and fractions are
    // cut off. At least 2 keeps the division by turns - 1 below from being by zero and leaves one
    // point away from the origin.
    const int turns = std::max(2, static_cast<int>(static_cast<float>(std::max(vibrato, 0)) * tween->duration));
    tween->begin = [ref, path, strength, spread, turns, fadeOut] {
        Transform* t = ref.get();
        if (!t) return;
        path->origin = t->localPosition();
        // Replaces the old list, so running begin again builds a new path instead of extending the
        // last one.
        path->points.assign(1, Vector3::zero());
        Vector3 direction = Random::onUnitSphere();
        for (int i = 0; i < turns - 1; ++i) {
            if (i > 0) direction = NextShakeDirection(direction, spread);
            // With 5 turns the four points get 1, 0.75, 0.5 and 0.25 of the strength, and the
            // closing zero point ends the fade.
            const float decay = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(turns - 1) : 1.f;
            // Scales each component separately, so an axis with zero strength does not move.
            path->points.push_back(Vector3::Scale(direction, strength) * decay);
        }
        path->points.push_back(Vector3::zero());
    };
    tween->apply = [ref, path](float eased) {
        Transform* t = ref.get();
        // The list is empty until begin has run.
        if (!t || path->points.size() < 2) return;
        const int segments = static_cast<int>(path->points.size()) - 1;
        const float along = Mathf::Clamp01(eased) * static_cast<float>(segments);
        // With 5 segments, eased 0.5 gives along 2.5: index 2, halfway to point 3. At eased 1
        // along is 5, and the limit keeps index at 4 with a fraction of 1, which reads the last
        // point and not one past it.
        const int index = std::min(static_cast<int>(along), segments - 1);
        const Vector3 offset =
            Vector3::LerpUnclamped(path->points[index], path->points[index + 1], along - static_cast<float>(index));
        // Sets the position from the stored origin instead of adding to the current one, so
        // offsets never pile up and the last point restores the origin. Other writes to the local
        // position are overwritten meanwhile.
        t->SetLocalPosition(path->origin + offset);
    };
    return Launch(tween);
}

Tween Tweens::ShakePosition(Transform& transform, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
    return ShakePosition(transform, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}

Tween Tweens::Fade(CanvasGroup& group, float end, float duration) {
    return ValueTween(
        group, [](CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, float a) { g.alpha = a; }, end, duration,
        MixFloat);
}

Tween Tweens::Fade(Graphic& graphic, float end, float duration) {
    return ValueTween(
        graphic, [](Graphic& g) { return g.color.a; }, [](Graphic& g, float a) { g.color.a = a; }, end, duration,
        MixFloat);
}

Tween Tweens::FillAmount(Image& image, float end, float duration) {
    return ValueTween(
        image, [](Image& i) { return i.fillAmount; }, [](Image& i, float v) { i.SetFillAmount(v); }, end, duration,
        MixFloat);
}

// Sets no target itself. Without a getter the start value stays 0, and without a setter the tween
// still runs its time and callbacks but writes nothing.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    auto tween = NewTween(duration);
    auto start = std::make_shared<float>(0.f);
    tween->begin = [getter, start] {
        if (getter) *start = getter();
    };
    tween->apply = [setter, start, end](float eased) {
        if (setter) setter(Mathf::LerpUnclamped(*start, end, eased));
    };
    return Launch(tween);
}

Tween Tweens::Sequence() {
    auto sequence = std::make_shared<SequenceTween>();
    // The default OutQuad would bend the whole timeline and so change the pace of the tweens
    // inside it.
    sequence->ease = Ease::Linear;
    return Launch(sequence);
}

int Tweens::Kill(const Object& target, bool complete) {
    // Uses Existing so that a kill or a query does not create a manager; where there is none, no
    // tween is running.
    TweenManager* manager = TweenManager::Existing();
    return manager ? manager->Kill(target, complete) : 0;
}

void Tweens::KillAll(bool complete) {
    if (TweenManager* manager = TweenManager::Existing()) manager->KillAll(complete);
}

bool Tweens::IsTweening(const Object& target) {
    TweenManager* manager = TweenManager::Existing();
    return manager && manager->IsTweening(target);
}

}  // namespace engine
