/*
 * Draws simple shapes into an RGBA picture held in memory. The filled shapes, lines, dots and
 * letters all end in Blend, which mixes one pixel and drops those outside the picture, so callers
 * may draw past the edges. Later calls paint over earlier ones, so the order of calls decides what
 * stays visible. Lines, outlines and rectangles are built from convex fills, while dots and rings
 * work out a soft edge pixel by pixel.
 */
#include "tools/mapview/Canvas.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace mapview {

using engine::Color;

Canvas::Canvas(int width, int height, Color background) {
    image_.width = width;
    image_.height = height;
    image_.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < image_.rgba.size(); i += 4) {
        image_.rgba[i] = static_cast<uint8_t>(std::lround(background.r * 255.f));
        image_.rgba[i + 1] = static_cast<uint8_t>(std::lround(background.g * 255.f));
        image_.rgba[i + 2] = static_cast<uint8_t>(std::lround(background.b * 255.f));
        image_.rgba[i + 3] = 255;
    }
}

// The bounds check comes before the index is built, as a negative x or y would give a wild index.
// Only red, green and blue are mixed, so the picture stays opaque. Half coverage of an opaque
// white over 100 gives 50 + 127.5, rounded to 178.
void Canvas::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    const float a = std::clamp(c.a * coverage, 0.f, 1.f);
    uint8_t* p = &image_.rgba[(static_cast<size_t>(y) * image_.width + x) * 4];
    const float src[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::lround(p[i] * (1.f - a) + src[i] * 255.f * a));
}

void Canvas::FillConvex(const std::vector<Point>& poly, Color color) {
    if (poly.size() < 3) return;
    float minY = poly[0].y, maxY = poly[0].y;
    for (const Point& p : poly) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    const int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(image_.height - 1, static_cast<int>(std::ceil(maxY)));
    for (int y = y0; y <= y1; ++y) {
        // Each row is sampled at its pixel centres.
        const float sy = y + 0.5f;
        float left = 1e30f, right = -1e30f;
        for (size_t i = 0; i < poly.size(); ++i) {
            const Point a = poly[i], b = poly[(i + 1) % poly.size()];
            // An edge counts its lower y but not its upper one, so a corner shared by two edges is
            // not missed. Level edges never pass, which also keeps the division below from being
            // by zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
                const float x = a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x);
                left = std::min(left, x), right = std::max(right, x);
            }
        }
        // No edge crosses this row, so left and right still hold their huge start values, which
        // must not reach the rounding below.
        if (left > right) continue;
        // Rounding takes the pixels whose centres lie inside: 2.3 to 5.3 fills 2, 3 and 4, and a
        // neighbour starting at 5.3 begins at 5 without overlap.
        for (int x = std::max(0, static_cast<int>(std::lround(left))); x < std::min(image_.width, static_cast<int>(std::lround(right))); ++x)
            Blend(x, y, color);
    }
}

void Canvas::Line(Point a, Point b, Color color, float thickness) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Too short to have a direction; dividing by this length could fail, so a dot stands in.
    if (length < 1e-3f) {
        Disc(a, thickness * 0.5f, color);
        return;
    }
    const float nx = -dy / length * thickness * 0.5f, ny = dx / length * thickness * 0.5f;
    FillConvex({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}, color);
}

void Canvas::Outline(const std::vector<Point>& poly, Color color, float thickness) {
    for (size_t i = 0; i < poly.size(); ++i) Line(poly[i], poly[(i + 1) % poly.size()], color, thickness);
}

void Canvas::Disc(Point c, float r, Color color) {
    for (int y = static_cast<int>(std::floor(c.y - r)); y <= static_cast<int>(std::ceil(c.y + r)); ++y)
        for (int x = static_cast<int>(std::floor(c.x - r)); x <= static_cast<int>(std::ceil(c.x + r)); ++x) {
            // Coverage fades over one pixel around the radius: for r = 3 it is full up to 2.5 from
            // the centre, half at 3 and none from 3.5.
            const float d = std::hypot(x + 0.5f - c.x, y + 0.5f - c.y);
            Blend(x, y, color, std::clamp(r - d + 0.5f, 0.f, 1.f));
        }
}

void Canvas::Ring(Point c, float r, Color color, float thickness) {
    for (int y = static_cast<int>(std::floor(c.y - r - thickness)); y <= static_cast<int>(std::ceil(c.y + r + thickness)); ++y)
        for (int x = static_cast<int>(std::floor(c.x - r - thickness)); x <= static_cast<int>(std::ceil(c.x + r + thickness)); ++x) {
            const float d = std::abs(std::hypot(x + 0.5f - c.x, y + 0.5f - c.y) - r);
            Blend(x, y, color, std::clamp(thickness * 0.5f - d + 0.5f, 0.f, 1.f));
        }
}

void Canvas::Rect(float x, float y, float w, float h, Color color) {
    FillConvex({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, color);
}

bool Canvas::LoadFont() {
    if (fontState_ == 0) {
        // Marked as failed before the search, so a machine without these fonts is searched once
        // and not at every Text call.
        fontState_ = -1;
        for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"})
            if (std::filesystem::exists(path) && font_.LoadFile(path)) {
                fontState_ = 1;
                break;
            }
    }
    return fontState_ == 1;
}

void Canvas::Text(float x, float y, const std::string& text, float size, Color color) {
    if (!LoadFont()) return;
    const float scale = font_.ScaleForSize(size);
    const float baseline = y + font_.ascent() * scale;
    float pen = x;
    for (unsigned char ch : text) {  // the legend is plain ASCII
        int w = 0, h = 0, ox = 0, oy = 0;
        const std::vector<uint8_t> glyph = font_.Rasterize(ch, scale, w, h, ox, oy);
        for (int gy = 0; gy < h; ++gy)
            for (int gx = 0; gx < w; ++gx)
                Blend(static_cast<int>(pen) + ox + gx, static_cast<int>(baseline) + oy + gy, color, glyph[gy * w + gx] / 255.f);
        pen += font_.Advance(ch) * scale;
    }
}

std::vector<Point> ConvexHull(std::vector<Point> p) {
    if (p.size() < 3) return p;
    std::sort(p.begin(), p.end(), [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Point> hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    // The second pass goes back from right to left; t keeps it from removing points of the first
    // chain. Turns of zero are dropped too, so duplicates and points along a side vanish.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0) --k;
        hull[k++] = p[i - 1];
    }
    // The last point repeats the first one, hence k - 1.
    hull.resize(k - 1);
    return hull;
}

}  // namespace mapview
