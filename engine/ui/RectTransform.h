#pragma once
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;

// The layout of a UI element, next to its Transform: a rectangle placed relative to its parent
// element's rectangle. The anchors are fractions of the parent's rectangle (equal anchors pin a
// point, different ones stretch an area); sizeDelta is the size beyond the anchored area;
// anchoredPosition moves the pivot from its anchored point; the pivot is the point of this
// rectangle, as fractions of its size, that is placed and that scaling keeps still.
//
// A root canvas's object covers the whole screen. The Transform's local x/y scale scales an
// element (and its children) about its pivot; its position and rotation are not used by the UI.
// Objects without a RectTransform between two elements are passed through.
//
// Local units are canvas units: pixels of the reference resolution, before the canvas scale.
class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.f, 100.f};
    Vector2 anchoredPosition{0.f, 0.f};

    // This element's rectangle in its own units, relative to the pivot.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // The rectangle on screen, in pixels.
    Rect screenRect() const;
    // Screen pixels per local unit on each axis (canvas scale times every Transform scale).
    Vector2 pixelsPerUnit() const;

    // A screen point in local units relative to the pivot, and back.
    Vector2 ScreenToLocalPoint(Vector2 screenPoint) const;
    Vector2 LocalToScreenPoint(Vector2 localPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const { return screenRect().Contains(screenPoint); }

    // Makes the element fill its parent, with no margins.
    void StretchToParent();

    Canvas* canvas() const;  // the nearest canvas above or on this object

    // The RectTransform of `object`, added if it has none.
    static RectTransform& Of(GameObject& object);

    // Where an element lies on screen: its rectangle in local units about its pivot, where the
    // pivot is on screen, and how many pixels one local unit covers.
    struct Frame {
        Rect local;
        Vector2 pivotOnScreen;
        Vector2 scale;
        Rect screenRect() const;
    };
    Frame frame() const;
    // The frame of the UI space an object's children are laid out in.
    static Frame FrameOf(const GameObject* object);

private:
    Frame FrameIn(const Frame& parent) const;
};

}  // namespace engine
