#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/FontFace.h"
#include "engine/render/RgbaImage.h"

namespace mapview {

struct Point {
    float x = 0.f, y = 0.f;  // pixels, y down
};

// A picture to draw the map on: blended fills, outlines, dots and a line of text, all in pixels.
class Canvas {
public:
    Canvas(int width, int height, engine::Color background);

    void FillConvex(const std::vector<Point>& polygon, engine::Color color);
    void Outline(const std::vector<Point>& polygon, engine::Color color, float thickness = 1.f);
    void Line(Point a, Point b, engine::Color color, float thickness = 1.f);
    void Disc(Point centre, float radius, engine::Color color);
    void Ring(Point centre, float radius, engine::Color color, float thickness = 1.5f);
    void Rect(float x, float y, float w, float h, engine::Color color);
    // Text with its top-left corner at (x, y); nothing when no font is found on the machine.
    void Text(float x, float y, const std::string& text, float size, engine::Color color);

    const engine::RgbaImage& image() const { return image_; }

private:
    void Blend(int x, int y, engine::Color color, float coverage = 1.f);
    bool LoadFont();

    engine::RgbaImage image_;
    engine::FontFace font_;
    int fontState_ = 0;  // 0 not tried, 1 loaded, -1 none
};

// The convex hull of a set of points (Andrew's monotone chain), counter-clockwise.
std::vector<Point> ConvexHull(std::vector<Point> points);

}  // namespace mapview
