#pragma once
#include "engine/core/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

MORLATCH_ENUM(CanvasScaleMode, int, ConstantPixelSize, ScaleWithScreenSize)

// The root of a UI tree, covering the whole screen. Layouts are authored for the reference
// resolution; on other screens every unit is scaled by scaleFactor(), which blends the width
// and height ratios (matchWidthOrHeight 0 follows the width, 1 the height, 0.5 both equally,
// averaged in log space so that doubling one side and halving the other cancel out).
//
// Canvases draw and take pointers in sortOrder, higher on top; within a canvas later siblings
// are on top. A canvas inside another one draws as part of it unless it overrides the sorting.
// Disabling a canvas hides its whole tree and takes it out of hit testing.
class Canvas : public Component {
public:
    int sortOrder = 0;
    bool overrideSorting = false;  // a nested canvas with its own sortOrder
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920.f, 1080.f};
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1.f;  // for ConstantPixelSize

    // Screen pixels per canvas unit, from the root canvas.
    float scaleFactor() const;
    // The screen in this canvas's units.
    Vector2 size() const;

    Canvas* parentCanvas() const;  // the nearest enabled-or-not canvas above, or nullptr
    Canvas* rootCanvas();
    bool isRootCanvas() const { return parentCanvas() == nullptr; }
    // The canvas whose sortOrder orders this one: itself when root or overriding, else its parent's.
    const Canvas& sortingCanvas() const;
    // This canvas and every canvas above it are enabled and the object is active.
    bool isVisible() const;

    void Awake() override;

private:
    float OwnScaleFactor() const;
};

}  // namespace engine
