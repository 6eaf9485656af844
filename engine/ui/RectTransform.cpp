/*
 * Finds where an element lies on screen by climbing to its root canvas, then applying anchors,
 * size, pivot and scale on the way back down. The result is a Frame, from which the rectangles and
 * point conversions are read. Nothing is cached, so each query repeats the climb and sees the
 * current layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// The whole screen, as a root canvas sees it.
RectTransform::Frame ScreenFrame(float scale) {
    const Vector2 pixels{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    const Vector2 units = pixels / scale;
    // The origin is the middle of the screen: 1920 x 1080 at scale 2 is 960 x 540 units, starting
    // at (-480, -270), with the pivot at pixel (960, 540).
    return {Rect(units * -0.5f, units), pixels * 0.5f, {scale, scale}};
}

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

}  // namespace

Rect RectTransform::Frame::screenRect() const {
    const Vector2 a = pivotOnScreen + Vector2::Scale(local.min(), scale);
    const Vector2 b = pivotOnScreen + Vector2::Scale(local.max(), scale);
    // A negative scale swaps the corners, so they are sorted again.
    const Vector2 lo = Vector2::Min(a, b);
    const Vector2 hi = Vector2::Max(a, b);
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

RectTransform::Frame RectTransform::FrameOf(const GameObject* object) {
    if (!object) return ScreenFrame(1.f);
    // A root canvas ends the climb and its own RectTransform is not read; a nested canvas is laid
    // out like any other element.
    if (const Canvas* canvas = object->GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return ScreenFrame(canvas->scaleFactor());
    const Frame parent = FrameOf(object->parentObject());
    const RectTransform* own = object->GetComponent<RectTransform>();
    return own ? own->FrameIn(parent) : parent;
}

RectTransform::Frame RectTransform::FrameIn(const Frame& parent) const {
    const Vector2 anchoredMin = Lerp(parent.local.min(), parent.local.max(), anchorMin);
    const Vector2 anchoredMax = Lerp(parent.local.min(), parent.local.max(), anchorMax);
    // In a parent 400 wide, anchors 0 and 1 with sizeDelta -20 give 380.
    const Vector2 size = anchoredMax - anchoredMin + sizeDelta;
    const Vector2 pivotInParent = Lerp(anchoredMin, anchoredMax, pivot) + anchoredPosition;
    const Vector3 scale3 = transform().localScale();
    Frame frame;
    // Puts the pivot at local (0, 0): a width of 100 with pivot 0.5 runs from -50 to 50.
    frame.local = Rect(Vector2::Scale(size, pivot) * -1.f, size);
    // Only the parent's scale applies here, so the element's own scale leaves its pivot in place.
    frame.pivotOnScreen = parent.pivotOnScreen + Vector2::Scale(pivotInParent, parent.scale);
    frame.scale = Vector2::Scale(parent.scale, {scale3.x, scale3.y});
    return frame;
}

RectTransform::Frame RectTransform::frame() const { return FrameOf(&gameObject()); }
Rect RectTransform::rect() const { return frame().local; }
Rect RectTransform::screenRect() const { return frame().screenRect(); }
Vector2 RectTransform::pixelsPerUnit() const { return frame().scale; }

Vector2 RectTransform::ScreenToLocalPoint(Vector2 screenPoint) const {
    const Frame f = frame();
    const Vector2 offset = screenPoint - f.pivotOnScreen;
    // An axis scaled to zero has no inverse, so it reports 0 instead of dividing by zero.
    return {f.scale.x != 0.f ? offset.x / f.scale.x : 0.f, f.scale.y != 0.f ? offset.y / f.scale.y : 0.f};
}

Vector2 RectTransform::LocalToScreenPoint(Vector2 localPoint) const {
    const Frame f = frame();
    return f.pivotOnScreen + Vector2::Scale(localPoint, f.scale);
}

void RectTransform::StretchToParent() {
    anchorMin = Vector2::zero();
    anchorMax = Vector2::one();
    sizeDelta = Vector2::zero();
    anchoredPosition = Vector2::zero();
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

RectTransform& RectTransform::Of(GameObject& object) {
    if (RectTransform* existing = object.GetComponent<RectTransform>()) return *existing;
    return object.AddComponent<RectTransform>();
}

}  // namespace engine
