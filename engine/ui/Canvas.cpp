/*
 * Works out a canvas's nesting, sorting, visibility and scale by walking up through parentCanvas
 * on each call. Nothing is cached, so moving a canvas or changing its settings shows in the next
 * answer. The scale settings of the topmost canvas alone count, which gives nested canvases the
 * same units.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void Canvas::Awake() {
    // A UI on screen needs pointer events: the first canvas brings the event system.
    if (World::current) World::current->Subsystem<EventSystem>();
}

Canvas* Canvas::parentCanvas() const {
    // The search starts one object up, so that it cannot find this canvas itself and send the
    // upward walks round forever.
    GameObject* parent = gameObject().parentObject();
    return parent ? parent->GetComponentInParent<Canvas>() : nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* canvas = this;
    while (Canvas* parent = canvas->parentCanvas()) canvas = parent;
    return canvas;
}

const Canvas& Canvas::sortingCanvas() const {
    const Canvas* canvas = this;
    while (!canvas->overrideSorting) {
        const Canvas* parent = canvas->parentCanvas();
        if (!parent) break;
        canvas = parent;
    }
    return *canvas;
}

bool Canvas::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    for (const Canvas* c = parentCanvas(); c; c = c->parentCanvas())
        if (!c->enabled()) return false;
    return true;
}

float Canvas::OwnScaleFactor() const {
    // Falling back to 1 for zero or a negative factor keeps size() from dividing by zero.
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor > 0.f ? constantScaleFactor : 1.f;
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f) return 1.f;
    const float widthLog = std::log2(static_cast<float>(Screen::width) / referenceResolution.x);
    const float heightLog = std::log2(static_cast<float>(Screen::height) / referenceResolution.y);
    const float match = matchWidthOrHeight < 0.f ? 0.f : (matchWidthOrHeight > 1.f ? 1.f : matchWidthOrHeight);
    // Mixing logarithms gives a weighted geometric mean. A 3840x1080 screen against 1920x1080 has
    // logs 1 and 0, so a match of 0.5 gives 2^0.5, about 1.41.
    return std::exp2(widthLog + (heightLog - widthLog) * match);
}

float Canvas::scaleFactor() const {
    const Canvas* root = this;
    while (const Canvas* parent = root->parentCanvas()) root = parent;
    return root->OwnScaleFactor();
}

Vector2 Canvas::size() const {
    const float scale = scaleFactor();
    return {static_cast<float>(Screen::width) / scale, static_cast<float>(Screen::height) / scale};
}

}  // namespace engine
