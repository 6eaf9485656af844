/*
 * Ties a drawn element to its rectangle, canvas and canvas groups, which are looked up on each
 * call instead of being stored.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Adds the RectTransform early, because the const queries can only look for one.
void Graphic::Awake() { RectTransform::Of(gameObject()); }

RectTransform& Graphic::rectTransform() { return RectTransform::Of(gameObject()); }

const RectTransform* Graphic::rectTransformIfAny() const { return gameObject().GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Color Graphic::finalColor() const {
    Color c = color * tint_;
    c.a *= CanvasGroup::AlphaAt(gameObject());
    return c;
}

bool Graphic::isDrawn() const {
    if (!isActiveAndEnabled()) return false;
    const Canvas* c = canvas();
    return c && c->isVisible();
}

// EventSystem asks this before RaycastHit, which tests the rectangle alone and knows nothing of
// visibility.
bool Graphic::isRaycastable() const {
    return raycastTarget && isDrawn() && CanvasGroup::BlocksRaycastsAt(gameObject());
}

bool Graphic::RaycastHit(Vector2 screenPoint) const {
    const RectTransform* rt = rectTransformIfAny();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

}  // namespace engine
