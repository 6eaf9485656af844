/*
 * Stores a rectangle as a corner plus a size and derives its edges on demand. A negative width or
 * height is allowed: the edge accessors swap sides, and the point and overlap tests go through
 * them, so those tests work for flipped rectangles too.
 */
#pragma once
#include "engine/math/Vector2.h"

namespace engine {

// A 2D rectangle from its minimum corner (x, y) and size; used for UI layout and screen areas.
struct Rect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}
    // Does not sort its arguments: (1, 2, 4, 6) gives size (3, 4), while xmin above xmax gives a
    // negative width.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    // With x = 5 and width = -3 the edges are 2 and 5.
    constexpr float xMin() const { return width < 0.f ? x + width : x; }
    constexpr float xMax() const { return width < 0.f ? x : x + width; }
    constexpr float yMin() const { return height < 0.f ? y + height : y; }
    constexpr float yMax() const { return height < 0.f ? y : y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // Minimum edges inside, maximum edges outside, so neighbouring rects never both contain a point.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    // Strict comparisons, so rectangles that only share an edge do not overlap.
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }

    // Compares the raw fields exactly, so a flipped rectangle differs from an unflipped one
    // covering the same area.
    constexpr bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
};

}  // namespace engine
