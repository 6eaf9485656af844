// Materials' patterns baked into repeating mip-mapped images: each image holds its pattern at
// every texel, repeats without a seam, and has every level down to one texel, each the average of
// the one above (what keeps distant mortar and grout from shimmering).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/PatternTexture.h"

using namespace engine;

namespace {

// The patterns both baking tests run through. None is left out because it bakes to no levels,
// which is checked on its own.
constexpr ProceduralTexture kPatterns[] = {ProceduralTexture::Wood,  ProceduralTexture::Plaster, ProceduralTexture::Concrete,
                                           ProceduralTexture::Grass, ProceduralTexture::Metal,   ProceduralTexture::Tiles,
                                           ProceduralTexture::Brick, ProceduralTexture::Checker};

// Turns a value from 0 to 1 into the byte an image stores, clamping first and rounding to the
// nearest: 0.5 becomes 127.5 and then 128, and 1.2 becomes 255.
int Byte(float v) { return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255.f)); }

// Computes the pattern afresh with Evaluate() at chosen texels and compares the result with the
// baked bytes, then moves by whole tiles to show that the pattern repeats.
TEST(PatternTextureTest, BakedImageHoldsThePatternAtItsTexelsAndTilesWithoutASeam) {
    for (ProceduralTexture pattern : kPatterns) {
        SCOPED_TRACE(ToString(pattern));
        const PatternTexture baked = PatternTexture::Bake(pattern);
        ASSERT_FALSE(baked.levels.empty());
        const PatternTexture::Level& top = baked.levels[0];
        const Vector2 tile = baked.tileSize;
        EXPECT_EQ(tile.x, PatternTexture::TileSizeOf(pattern).x);
        EXPECT_EQ(tile.y, PatternTexture::TileSizeOf(pattern).y);

        int lowest = 255, highest = 0;
        for (int j = 0; j < 13; ++j)
            for (int i = 0; i < 17; ++i) {
                // Spread over the image, off its grid, up to the last row and column.
                const int x = (i * 97 + 3) % top.width, y = (j * 61 + 5) % top.height;
                // The half puts the sample at the texel's centre, the point the bake must use as
                // well. In an image 256 texels wide, texel 0 is sampled at 0.5 / 256 of the tile's
                // width.
                const Vector2 q{(static_cast<float>(x) + 0.5f) / static_cast<float>(top.width) * tile.x,
                                (static_cast<float>(y) + 0.5f) / static_cast<float>(top.height) * tile.y};
                const PatternTexture::Sample s = PatternTexture::Evaluate(pattern, q);
                // One byte of slack, since a value close to a rounding boundary may fall either
                // way.
                EXPECT_NEAR(top.amount(x, y), Byte(s.amount), 1) << x << "," << y;
                // Shine is stored as a share of kMaxShine so that it uses the whole byte, hence
                // the division before comparing.
                EXPECT_NEAR(top.shine(x, y), Byte(s.shine / PatternTexture::kMaxShine), 1) << x << "," << y;
                lowest = std::min(lowest, static_cast<int>(top.amount(x, y)));
                highest = std::max(highest, static_cast<int>(top.amount(x, y)));

                // One tile over, in either direction or both, the pattern is the same.
                for (const Vector2 shift : {Vector2{tile.x, 0.f}, Vector2{0.f, -tile.y}, Vector2{-2.f * tile.x, 3.f * tile.y}}) {
                    // Some shifts are negative, which catches wrapping that works only for
                    // positive coordinates. The amount gets a small tolerance because the shifted
                    // coordinates round differently as floats.
                    const PatternTexture::Sample t = PatternTexture::Evaluate(pattern, {q.x + shift.x, q.y + shift.y});
                    EXPECT_NEAR(t.amount, s.amount, 2e-3f) << q.x << "," << q.y << " shifted by " << shift.x << "," << shift.y;
                    EXPECT_EQ(t.shine, s.shine);
                }
            }
        // A flat image would pass all the checks above, so the samples must also spread over more
        // than 40 of the 255 steps.
        EXPECT_GT(highest - lowest, 40) << "the pattern hardly varies";
    }
    // Where the mortar is and where a brick is: the second colour and the first.
    EXPECT_EQ(PatternTexture::Evaluate(ProceduralTexture::Brick, {0.005f, 0.2f}).amount, 1.f);
    EXPECT_LT(PatternTexture::Evaluate(ProceduralTexture::Brick, {0.12f, 0.04f}).amount, 0.5f);
    EXPECT_EQ(PatternTexture::Evaluate(ProceduralTexture::Checker, {1.5f, 0.5f}).amount, 1.f);
    // Squares are one unit wide and alternate. At x = -0.5 the square is number -1, an odd one, so
    // it has the second colour like the square at 1.5. Cutting the fraction off towards zero would
    // make it square 0 and give the wrong colour.
    EXPECT_EQ(PatternTexture::Evaluate(ProceduralTexture::Checker, {-0.5f, 0.5f}).amount, 1.f);
    EXPECT_EQ(PatternTexture::Evaluate(ProceduralTexture::Checker, {0.5f, 0.5f}).amount, 0.f);
}

TEST(PatternTextureTest, EveryLevelDownToOneTexelAveragesTheOneAbove) {
    for (ProceduralTexture pattern : kPatterns) {
        SCOPED_TRACE(ToString(pattern));
        const PatternTexture baked = PatternTexture::Bake(pattern);
        ASSERT_FALSE(baked.levels.empty());
        const int w = baked.levels[0].width, h = baked.levels[0].height;
        // Counts halvings until both sides are down to 1, so the longer side decides. An image of
        // 256 by 64 needs 9 levels: 256 shifted right by 8 is 1, and the shorter side has reached
        // 0 by then, which also ends its part of the condition.
        int expectedLevels = 1;
        while ((w >> (expectedLevels - 1)) > 1 || (h >> (expectedLevels - 1)) > 1) ++expectedLevels;
        ASSERT_EQ(static_cast<int>(baked.levels.size()), expectedLevels);
        EXPECT_EQ(baked.levels.back().width, 1);
        EXPECT_EQ(baked.levels.back().height, 1);

        long long sum = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) sum += baked.levels[0].amount(x, y);
        // Each level rounds its own averages and the errors can add up on the way down, so the
        // tolerance is 3 here against 0.5 for a single step.
        EXPECT_NEAR(baked.levels.back().amount(0, 0), static_cast<double>(sum) / (w * h), 3.0) << "the last level is the mean";

        for (size_t l = 1; l < baked.levels.size(); ++l) {
            const PatternTexture::Level& above = baked.levels[l - 1];
            const PatternTexture::Level& level = baked.levels[l];
            ASSERT_EQ(level.width, std::max(1, above.width / 2)) << "level " << l;
            ASSERT_EQ(level.height, std::max(1, above.height / 2)) << "level " << l;
            // Two bytes for each texel, amount and shine, so a level of 4 by 4 holds 32.
            ASSERT_EQ(level.texels.size(), static_cast<size_t>(level.width * level.height * 2));
            // A side that is already 1 cannot be halved, so just one texel is read along it. Below
            // a level of 2 by 1 the average is over two texels, and a second row would lie outside
            // the image.
            const int sx = above.width > 1 ? 2 : 1, sy = above.height > 1 ? 2 : 1;
            // Both end corners and one point between them. The last corner is where a wrong step
            // would read past the edge, and on the final level all three fall on (0, 0).
            for (const auto& [x, y] : {std::pair{0, 0}, std::pair{level.width - 1, level.height - 1},
                                      std::pair{level.width / 2, level.height / 3}}) {
                double amount = 0, shine = 0;
                for (int j = 0; j < sy; ++j)
                    for (int i = 0; i < sx; ++i) {
                        // Texel (3, 2) covers (6, 4), (7, 4), (6, 5) and (7, 5) of the level
                        // above.
                        amount += above.amount(x * sx + i, y * sy + j);
                        shine += above.shine(x * sx + i, y * sy + j);
                    }
                // Rounding to the nearest byte is off by at most 0.5. The bytes 10, 11, 11, 11
                // average 10.75 and must be stored as 11; cutting the fraction off would give 10
                // and fail.
                EXPECT_NEAR(level.amount(x, y), amount / (sx * sy), 0.5) << "level " << l << " at " << x << "," << y;
                EXPECT_NEAR(level.shine(x, y), shine / (sx * sy), 0.5) << "level " << l << " at " << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(PatternTexture::Bake(ProceduralTexture::None).levels.empty());
}

// The baked images change nothing about reading materials: a bad pattern field is still an error
// naming the file, the material and the field, and the material draws plain at its default scale.
TEST(PatternTextureTest, BadPatternFieldsStillFailTheMaterialTable) {
    struct Case {
        const char* entry;
        const char* message;
    };
    // Pattern names are matched by case, so "Brick" is as wrong as "marble" or a number. The last
    // entry has a good pattern and a bad scale, to show that each field is checked by itself.
    for (const Case& c : {Case{R"({"texture": "marble"})", "field 'texture': expected one of none, wood"},
                          Case{R"({"texture": "Brick"})", "field 'texture': expected one of none, wood"},
                          Case{R"({"texture": 7})", "field 'texture': expected one of none, wood"},
                          Case{R"({"texture": "brick", "textureScale": "big"})", "field 'textureScale': expected a number"}}) {
        // A new log and library for each case, so that a message from an earlier one cannot
        // satisfy a later check.
        LogCapture log;
        MaterialLibrary library;
        EXPECT_FALSE(library.LoadText(std::string(R"({"materials": {"wall": )") + c.entry + "}}", "render/materials.json"))
            << c.entry;
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("render/materials.json: material 'wall' ") + c.message))
            << c.entry;
        // The faulty material stays in the table although the load returned false, so objects that
        // name it still find it.
        ASSERT_TRUE(library.Has("wall"));
        EXPECT_EQ(library.Find("wall")->textureScale, 1.f) << c.entry;
    }
}

}  // namespace
