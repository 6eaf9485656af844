#pragma once
#include "engine/core/EnumNames.h"
#include <string>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct SpriteInfo;

MORLATCH_ENUM(ImageType, int, Simple, Filled)
// Horizontal: fillOrigin 0 fills from the left, 1 from the right.
// Vertical: fillOrigin 0 from the bottom, 1 from the top.
// Radial360: fillOrigin 0 starts at the bottom, 1 the right, 2 the top, 3 the left, turning
// clockwise unless fillClockwise is false (the hold-to-interact ring).
MORLATCH_ENUM(FillMethod, int, Horizontal, Vertical, Radial360)


// A sprite from the SpriteLibrary drawn in the element's rectangle, tinted by its colour; with no
// sprite it is a plain rectangle of the colour. A filled image shows only fillAmount of itself.
class Image : public Graphic {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.f;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // A band of outlineColor this many reference pixels wide drawn round the sprite (0: none).
    float outline = 0.f;
    Color outlineColor = Color::white();

    // Changes the sprite; an unknown name logs one warning per name and draws a plain rectangle.
    void SetSprite(const std::string& name);
    // The sprite's description, or nullptr without a (known) sprite.
    const SpriteInfo* spriteInfo() const;
    void SetFillAmount(float amount);  // clamped to [0, 1]

    // Makes the element as large as the sprite's natural size.
    void SetNativeSize();
    // The rectangle the sprite is drawn in, on screen: the element's rectangle, or with
    // preserveAspect the largest centred rectangle of the sprite's proportions inside it.
    Rect drawRect() const;
    // Whether a point of the image, as fractions of its rectangle from the bottom-left, is
    // shown by the fill (always, for a simple image).
    bool IsFilledAt(Vector2 normalizedPoint) const;

    void Awake() override;
};

}  // namespace engine
