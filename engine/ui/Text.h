#pragma once
#include <string>

#include "engine/localization/LocalizedText.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

const char* ToString(TextAnchor anchor);

// A text label: UTF-8 text drawn in the element's rectangle with the given size (canvas units),
// colour and alignment, wrapped at the rectangle's width when `wrap` is set (otherwise it runs
// past it). A Localize component on the same object keeps it showing its term's translation.
class Text : public Graphic, public LocalizedText {
public:
    Text() { color = Color(0.196f, 0.196f, 0.196f, 1.f); }

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bold = false;
    float lineSpacing = 1.f;
    // A rim of outlineColor this many reference units wide round every glyph (0: none), so a caption
    // reads over a bright background.
    float outline = 0.f;
    Color outlineColor = Color(0.f, 0.f, 0.f, 0.85f);

    void SetText(std::string value) { text = std::move(value); }
    void SetLocalizedText(const std::string& value) override { SetText(value); }

    // Number of characters (UTF-8 code points) of the text.
    int characterCount() const;
    // Where alignment puts the text inside its rectangle, as fractions from the bottom-left:
    // (0, 1) upper left ... (0.5, 0.5) middle centre ... (1, 0) lower right.
    Vector2 alignmentPoint() const;
};

}  // namespace engine
