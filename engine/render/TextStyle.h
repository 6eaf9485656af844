#pragma once
#include "engine/math/Color.h"
#include "engine/ui/Text.h"  // TextAnchor

namespace engine {

// How a run of text is laid out in its rectangle.
struct TextStyle {
    int fontSize = 14;  // pixels per em
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;          // break lines at the rectangle's width
    float lineSpacing = 1.f;   // multiple of the font's line height
    Color color = Color::white();
    bool bold = false;
};

}  // namespace engine
