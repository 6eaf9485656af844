#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class RectTransform;

// Something the UI draws in its RectTransform's rectangle (an image, a text), and the thing
// pointers hit: a graphic with raycastTarget set is a candidate for the event system.
// The colour seen on screen is `color` times the tint of the control using it (a pressed or
// disabled button) with the alpha of the canvas groups above it.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // The element's RectTransform, added when the object has none.
    RectTransform& rectTransform();
    const RectTransform* rectTransformIfAny() const;
    // The nearest canvas above or on this object, or nullptr when the graphic is on none.
    Canvas* canvas() const;

    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    Color finalColor() const;

    // On a visible canvas, active and enabled.
    bool isDrawn() const;
    // Drawn, a raycast target, and no canvas group above lets pointers through.
    bool isRaycastable() const;
    // Whether a screen point hits this graphic (by default: inside its rectangle).
    virtual bool RaycastHit(Vector2 screenPoint) const;

    void Awake() override;

private:
    Color tint_ = Color::white();
};

}  // namespace engine
