/*
 * Fills a UiDrawList from the world's UI graphics, in the order UiDrawOrder::Collect returns them.
 * For each graphic, Paint pushes the clip rectangles of the scroll lists above it, lets PaintImage
 * or PaintText add its commands, and pops the same number of clips. Outlines and font sizes are
 * scaled to screen pixels by the RectTransform's pixelsPerUnit. No state is kept here between
 * calls; the result is what was added to the list.
 */
#include "engine/render/UiCanvasPainter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawOrder.h"

namespace engine {

namespace {

// Scroll lists show their entries only inside their own rectangle. Returns how many clips it pushed.
int PushScrollClips(const GameObject& object, UiDrawList& list) {
    std::vector<Rect> clips;
    // The walk starts at the parent, so a ScrollList's own graphic is not cut by its own
    // rectangle. Clips collect innermost first.
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        const GameObject& ancestor = t->gameObject();
        if (!ancestor.GetComponent<ScrollList>()) continue;
        if (const RectTransform* rt = ancestor.GetComponent<RectTransform>()) clips.push_back(rt->screenRect());
    }
    // Outermost first, so each inner clip is cut by the ones around it.
    for (auto it = clips.rbegin(); it != clips.rend(); ++it) list.PushClip(*it);
    return static_cast<int>(clips.size());
}

void PaintImage(const Image& image, UiDrawList& list) {
    UiSprite sprite;
    if (const SpriteInfo* info = image.spriteInfo()) {
        sprite.shape = static_cast<int>(info->shape);
        sprite.parameter = info->parameter;
        sprite.rotation = info->rotation;
    }
    if (image.type == ImageType::Filled) {
        // A fillMethod of 0 is sent as 1, which keeps 0 distinct from a real method.
        sprite.fillMode = static_cast<int>(image.fillMethod) + 1;
        sprite.fillAmount = image.fillAmount;
        sprite.fillOrigin = image.fillOrigin;
        sprite.fillClockwise = image.fillClockwise;
    }
    const Rect rect = image.drawRect();
    if (image.outline > 0.f) {
        // The same shape, grown by the band and in its colour, underneath.
        const RectTransform* rt = image.rectTransformIfAny();
        const Vector2 scale = rt ? rt->pixelsPerUnit() : Vector2(1.f, 1.f);
        // An outline of 2 at scale 1.5 is a 3-pixel band, so a 100 by 40 rect at (10, 10) becomes
        // 106 by 46 at (7, 7).
        const float bx = image.outline * scale.x, by = image.outline * scale.y;
        Color band = image.outlineColor;
        // Multiplying by the image's alpha makes the band fade together with the image.
        band.a *= image.finalColor().a;
        list.AddRect(Rect{rect.x - bx, rect.y - by, rect.width + 2.f * bx, rect.height + 2.f * by}, band, sprite);
    }
    list.AddRect(rect, image.finalColor(), sprite);
}

void PaintText(const Text& text, UiDrawList& list) {
    const RectTransform* rt = text.rectTransformIfAny();
    if (!rt || text.text.empty()) return;
    const Vector2 scale = rt->pixelsPerUnit();
    TextStyle style;
    // Rounds to whole pixels: 13 at scale 1.5 is 19.5 and becomes 20. The minimum of 1 keeps
    // heavily scaled-down text from asking for size 0.
    style.fontSize = std::max(1, static_cast<int>(static_cast<float>(text.fontSize) * scale.y + 0.5f));
    style.alignment = text.alignment;
    style.wrap = text.wrap;
    style.lineSpacing = text.lineSpacing;
    style.color = text.finalColor();
    style.bold = text.bold;
    const Rect rect = rt->screenRect();
    if (text.outline > 0.f && text.outlineColor.a > 0.f) {
        // The rim: the text drawn behind itself, shifted to the eight points round each glyph.
        TextStyle rim = style;
        rim.color = text.outlineColor;
        rim.color.a *= style.color.a;
        const float dx = text.outline * scale.x, dy = text.outline * scale.y;
        // Each copy keeps the rectangle's size, so its lines break the same way as in the text
        // added on top afterwards.
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j)
                if (i || j) list.AddText(text.text, Rect{rect.x + i * dx, rect.y + j * dy, rect.width, rect.height}, rim);
    }
    list.AddText(text.text, rect, style);
}

}  // namespace

void UiCanvasPainter::Paint(const World& world, UiDrawList& list) {
    for (Graphic* graphic : UiDrawOrder::Collect(world)) {
        const int clips = PushScrollClips(graphic->gameObject(), list);
        if (const auto* image = dynamic_cast<const Image*>(graphic)) PaintImage(*image, list);
        else if (const auto* text = dynamic_cast<const Text*>(graphic)) PaintText(*text, list);
        // Runs for other Graphic types too, which paint nothing here, so no clip carries over to
        // the next graphic.
        for (int i = 0; i < clips; ++i) list.PopClip();
    }
}

}  // namespace engine
