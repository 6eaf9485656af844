#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/TextStyle.h"

namespace engine {

// A procedural UI picture drawn by the UI shader: one of engine/ui's SpriteShape values (-1 draws
// a plain rectangle), its shape parameter and rotation (degrees, counter-clockwise), and the
// Image fill: mode 0 none, 1 horizontal, 2 vertical, 3 radial (origin 0 bottom, 1 right, 2 top,
// 3 left), showing `fillAmount` of it.
struct UiSprite {
    int shape = -1;
    float parameter = 0.f;
    float rotation = 0.f;
    int fillMode = 0;
    float fillAmount = 1.f;
    int fillOrigin = 0;
    bool fillClockwise = true;
};

// What the UI asks the renderer to draw over the 3D view this frame, in order, back to front:
// filled rectangles and text runs in screen pixels (origin bottom-left, +Y up), each clipped to
// the innermost clip rectangle pushed when it was added (scroll lists, masks).
class UiDrawList {
public:
    struct Command {
        enum class Kind { Rect, Text } kind = Kind::Rect;
        Rect rect;
        Color color;
        UiSprite sprite;
        std::string text;
        TextStyle style;
        bool clipped = false;
        Rect clip;
    };

    void AddRect(const Rect& rect, const Color& color, const UiSprite& sprite = {});
    void AddText(std::string_view text, const Rect& rect, const TextStyle& style);
    void PushClip(const Rect& rect);  // intersected with the current clip
    void PopClip();

    const std::vector<Command>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }
    void Clear();

private:
    void Push(Command command);
    std::vector<Command> commands_;
    std::vector<Rect> clips_;
};

}  // namespace engine
