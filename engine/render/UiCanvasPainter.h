#pragma once

namespace engine {

class UiDrawList;
class World;

// Paints every drawn UI graphic of the world (engine/ui's draw order, back to front) into a draw
// list: images as their sprite's shape with its fill, texts as text runs at the canvas scale,
// each clipped to the scroll lists it sits in.
class UiCanvasPainter {
public:
    static void Paint(const World& world, UiDrawList& list);
};

}  // namespace engine
