#include "engine/render/PatternTexture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Floors by integer conversion: the standard one is a library call on the baseline x86 target,
// and a bake floors tens of millions of times. Pattern coordinates stay far inside int range.
int FloorToInt(float x) {
    const int i = static_cast<int>(x);
    return x < static_cast<float>(i) ? i - 1 : i;
}
float Floor(float x) { return static_cast<float>(FloorToInt(x)); }
float Fract(float x) { return x - Floor(x); }
int Wrap(int v, int period) {
    if (v >= 0 && v < period) return v;  // nearly always, inside a bake
    if (v >= period && v < 2 * period) return v - period;
    const int r = v % period;
    return r < 0 ? r + period : r;
}
float Wrap(float v, int period) { return static_cast<float>(Wrap(FloorToInt(v), period)); }
float Mix(float a, float b, float t) { return a + (b - a) * t; }
float Smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// A cheap lattice hash: the same arithmetic the shaders used to run per fragment.
float Hash(float x, float y) {
    float px = Fract(x * 123.34f), py = Fract(y * 456.21f);
    const float d = px * (px + 45.32f) + py * (py + 45.32f);
    px += d;
    py += d;
    return Fract(px * py);
}

// Value noise whose lattice repeats every `cells` cells on each axis, so a pattern built from it
// repeats over its tile.
struct Cells {
    int x, y;
};

float Noise(float x, float y, Cells cells) {
    const int ix = FloorToInt(x), iy = FloorToInt(y);
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    const float ux = fx * fx * (3.f - 2.f * fx), uy = fy * fy * (3.f - 2.f * fy);
    const float x0 = static_cast<float>(Wrap(ix, cells.x)), x1 = static_cast<float>(Wrap(ix + 1, cells.x));
    const float y0 = static_cast<float>(Wrap(iy, cells.y)), y1 = static_cast<float>(Wrap(iy + 1, cells.y));
    return Mix(Mix(Hash(x0, y0), Hash(x1, y0), ux), Mix(Hash(x0, y1), Hash(x1, y1), ux), uy);
}

// Three octaves, rescaled to the range of four. Each octave doubles the frequency (so it still
// wraps on the tile) and shifts by a fraction of a cell so the octaves' lattice points do not
// line up.
float Fbm(float x, float y, Cells cells) {
    float v = 0.f, a = 0.5f;
    for (int i = 0; i < 3; ++i) {
        v += a * Noise(x, y, cells);
        x = x * 2.f + 0.31f;
        y = y * 2.f + 0.72f;
        cells = {cells.x * 2, cells.y * 2};
        a *= 0.5f;
    }
    return v * 1.143f;
}

constexpr float kTau = 6.2831853f;

using Sample = PatternTexture::Sample;

// Planks 15 cm wide, grain along them, growth rings across, dark seams. Tile 2 x 1.5: ten planks.
Sample Wood(Vector2 q) {
    constexpr float kPlank = 0.15f;
    const float plank = Wrap(q.y / kPlank, 10);
    const float along = q.x + Hash(plank, 3.1f) * 7.f;
    const float grain = Fbm(along * 1.5f, q.y * 30.f, {3, 45});
    constexpr float kRings = kTau * 14.f / 1.5f;  // fourteen rings across the tile
    const float rings = std::sin(q.y * kRings + Noise(along * 2.f, q.y * 4.f, {4, 6}) * 8.f) * 0.5f + 0.5f;
    const float t = Mix(grain, rings, 0.35f) * 0.75f + Hash(plank, 1.7f) * 0.25f;
    const float across = Fract(q.y / kPlank);
    const float seam = 1.f - Smoothstep(0.f, 0.006f, std::min(across, 1.f - across) * kPlank);
    return {std::max(t, seam), 1.f};
}

Sample Plaster(Vector2 q) {
    return {Fbm(q.x * 3.f, q.y * 3.f, {6, 6}) * 0.6f + Noise(q.x * 40.f, q.y * 40.f, {80, 80}) * 0.15f, 0.5f};
}

// Cloudy with pits 5.5 mm across.
Sample Concrete(Vector2 q) {
    const float pit = Hash(Wrap(q.x * 180.f, 360), Wrap(q.y * 180.f, 360));
    return {Fbm(q.x * 2.f, q.y * 2.f, {4, 4}) * 0.7f + (pit > 0.94f ? 0.45f : 0.f), 0.4f};
}

Sample Grass(Vector2 q) {
    return {Fbm(q.x * 4.f, q.y * 4.f, {8, 8}) * 0.5f + Noise(q.x * 90.f, q.y * 25.f, {180, 50}) * 0.5f, 0.2f};
}

// Brushed: fine streaks along x over a slow cloud.
Sample Metal(Vector2 q) {
    return {Noise(q.x * 2.f, q.y * 300.f, {4, 600}) * 0.3f + Fbm(q.x * 1.5f, q.y * 1.5f, {3, 3}) * 0.25f, 2.f};
}

// 30 cm squares with 6 mm of grout round each. Tile 1.2: four by four.
Sample Tiles(Vector2 q) {
    constexpr float kTile = 0.3f;
    const float fx = Fract(q.x / kTile), fy = Fract(q.y / kTile);
    const float edge = std::min(std::min(fx, 1.f - fx), std::min(fy, 1.f - fy)) * kTile;
    if (edge < 0.006f) return {1.f, 0.2f};
    const float cx = Wrap(q.x / kTile, 4), cy = Wrap(q.y / kTile, 4);
    return {Hash(cx, cy) * 0.2f + Noise(q.x * 25.f, q.y * 25.f, {30, 30}) * 0.1f, 1.5f};
}

// Bricks 25 x 6.5 cm with 1 cm of mortar (colour two), rows offset by half a brick. Tile 1 x 0.6:
// four bricks by eight rows.
Sample Brick(Vector2 q) {
    constexpr float kLength = 0.25f, kCourse = 0.075f, kMortar = 0.01f;
    const float row = Wrap(q.y / kCourse, 8);
    const float x = q.x / kLength + std::fmod(row, 2.f) * 0.5f;
    if (Fract(x) * kLength < kMortar || Fract(q.y / kCourse) * kCourse < kMortar) return {1.f, 0.3f};
    return {Hash(Wrap(x, 4), row) * 0.3f + Noise(q.x * 30.f, q.y * 30.f, {30, 18}) * 0.15f, 0.3f};
}

// 1 m squares.
Sample Checker(Vector2 q) { return {static_cast<float>(Wrap(FloorToInt(q.x) + FloorToInt(q.y), 2)), 1.f}; }

struct Layout {
    Vector2 tile;
    int width, height;  // texels of level 0
};

// Texel sizes of 2 to 4 mm at textureScale 1: a few texels across the finest detail of each.
Layout LayoutOf(ProceduralTexture pattern) {
    switch (pattern) {
        case ProceduralTexture::None: break;
        case ProceduralTexture::Wood: return {{2.f, 1.5f}, 512, 512};
        case ProceduralTexture::Plaster: return {{2, 2}, 512, 512};
        case ProceduralTexture::Concrete: return {{2, 2}, 1024, 1024};
        case ProceduralTexture::Grass: return {{2, 2}, 1024, 1024};
        case ProceduralTexture::Metal: return {{2, 2}, 1024, 1024};
        case ProceduralTexture::Tiles: return {{1.2f, 1.2f}, 512, 512};
        case ProceduralTexture::Brick: return {{1.f, 0.6f}, 512, 256};
        case ProceduralTexture::Checker: return {{2, 2}, 256, 256};
    }
    return {{1, 1}, 0, 0};
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

PatternTexture::Level Halve(const PatternTexture::Level& above) {
    PatternTexture::Level level;
    level.width = std::max(1, above.width / 2);
    level.height = std::max(1, above.height / 2);
    const int sx = above.width > 1 ? 2 : 1, sy = above.height > 1 ? 2 : 1;
    const int count = sx * sy;
    level.texels.resize(static_cast<size_t>(level.width * level.height * 2));
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x)
            for (int channel = 0; channel < 2; ++channel) {
                int sum = 0;
                for (int j = 0; j < sy; ++j)
                    for (int i = 0; i < sx; ++i)
                        sum += above.texels[static_cast<size_t>(((y * sy + j) * above.width + x * sx + i) * 2 + channel)];
                level.texels[static_cast<size_t>((y * level.width + x) * 2 + channel)] =
                    static_cast<uint8_t>((sum + count / 2) / count);
            }
    return level;
}

}  // namespace

PatternTexture::Sample PatternTexture::Evaluate(ProceduralTexture pattern, Vector2 q) {
    switch (pattern) {
        case ProceduralTexture::None: break;
        case ProceduralTexture::Wood: return Wood(q);
        case ProceduralTexture::Plaster: return Plaster(q);
        case ProceduralTexture::Concrete: return Concrete(q);
        case ProceduralTexture::Grass: return Grass(q);
        case ProceduralTexture::Metal: return Metal(q);
        case ProceduralTexture::Tiles: return Tiles(q);
        case ProceduralTexture::Brick: return Brick(q);
        case ProceduralTexture::Checker: return Checker(q);
    }
    return {0, 1};
}

Vector2 PatternTexture::TileSizeOf(ProceduralTexture pattern) { return LayoutOf(pattern).tile; }

PatternTexture PatternTexture::Bake(ProceduralTexture pattern) {
    const Layout layout = LayoutOf(pattern);
    PatternTexture baked;
    baked.pattern = pattern;
    baked.tileSize = layout.tile;
    if (layout.width == 0) return baked;

    Level top;
    top.width = layout.width;
    top.height = layout.height;
    top.texels.resize(static_cast<size_t>(top.width * top.height * 2));
    for (int y = 0; y < top.height; ++y) {
        const float qy = (static_cast<float>(y) + 0.5f) / static_cast<float>(top.height) * layout.tile.y;
        for (int x = 0; x < top.width; ++x) {
            const float qx = (static_cast<float>(x) + 0.5f) / static_cast<float>(top.width) * layout.tile.x;
            const Sample s = Evaluate(pattern, {qx, qy});
            uint8_t* texel = &top.texels[static_cast<size_t>((y * top.width + x) * 2)];
            texel[0] = ToByte(s.amount);
            texel[1] = ToByte(s.shine / kMaxShine);
        }
    }
    baked.levels.push_back(std::move(top));
    while (baked.levels.back().width > 1 || baked.levels.back().height > 1) baked.levels.push_back(Halve(baked.levels.back()));
    return baked;
}

}  // namespace engine
