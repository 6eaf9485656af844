/*
 * Forwards the TweenCore hooks to two optional closures and drops both on release, freeing what
 * they captured.
 */
#include "engine/tween/PropertyTween.h"

namespace engine {

void PropertyTween::Begin() {
    if (begin) begin();
}

void PropertyTween::Render(float easedProgress) {
    if (apply) apply(easedProgress);
}

void PropertyTween::Release() {
    TweenCore::Release();
    begin = nullptr;
    apply = nullptr;
}

}  // namespace engine
