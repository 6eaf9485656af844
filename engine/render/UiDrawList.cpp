/*
 * Collects rectangles and texts into one ordered command list, stamping each with the clip on top
 * of a stack at the moment it is added, so later pushes and pops leave it as it was.
 */
#include "engine/render/UiDrawList.h"

#include <algorithm>

namespace engine {

void UiDrawList::Push(Command command) {
    if (!clips_.empty()) {
        command.clipped = true;
        command.clip = clips_.back();
    }
    commands_.push_back(std::move(command));
}

void UiDrawList::AddRect(const Rect& rect, const Color& color, const UiSprite& sprite) {
    // The size test is for exactly zero, so a negative width or height still becomes a command.
    if (color.a <= 0.f || rect.width == 0.f || rect.height == 0.f) return;
    Command c;
    c.kind = Command::Kind::Rect;
    c.rect = rect;
    c.color = color;
    c.sprite = sprite;
    Push(std::move(c));
}

void UiDrawList::AddText(std::string_view text, const Rect& rect, const TextStyle& style) {
    if (text.empty() || style.color.a <= 0.f) return;
    Command c;
    c.kind = Command::Kind::Text;
    c.rect = rect;
    c.color = style.color;
    c.text = std::string(text);
    c.style = style;
    Push(std::move(c));
}

void UiDrawList::PushClip(const Rect& rect) {
    Rect clip = Rect::MinMaxRect(rect.xMin(), rect.yMin(), rect.xMax(), rect.yMax());
    if (!clips_.empty()) {
        const Rect& outer = clips_.back();
        const float x0 = std::max(clip.xMin(), outer.xMin()), y0 = std::max(clip.yMin(), outer.yMin());
        const float x1 = std::min(clip.xMax(), outer.xMax()), y1 = std::min(clip.yMax(), outer.yMax());
        // Disjoint clips collapse to zero size instead of inverting: x from 50 inside an outer
        // clip ending at 40 gives x0 = 50, x1 = 40, stored as 50 to 50.
        clip = Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
    }
    clips_.push_back(clip);
}

void UiDrawList::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void UiDrawList::Clear() {
    commands_.clear();
    clips_.clear();
}

}  // namespace engine
