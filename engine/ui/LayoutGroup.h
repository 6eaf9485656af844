#pragma once
#include "engine/core/Component.h"

namespace engine {

enum class LayoutAxis { Horizontal, Vertical };

const char* ToString(LayoutAxis axis);

// Stacks the active child elements of its object one after another, in sibling order: top to
// bottom (Vertical) or left to right (Horizontal), `spacing` apart, `padding` in from the start
// edge, centred across. With fitContent the object grows along the axis to hold them all (the
// content of a scroll list). The layout is redone every frame and whenever Rebuild() is called.
class LayoutGroup : public Component {
public:
    LayoutAxis axis = LayoutAxis::Vertical;
    float spacing = 0.f;
    float padding = 0.f;
    bool fitContent = true;

    void Rebuild();
    void OnEnable() override { Rebuild(); }
    void LateUpdate() override { Rebuild(); }
};

}  // namespace engine
