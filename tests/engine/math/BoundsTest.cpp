/*
 * Checks the 3D box and the 2D rectangle against values worked out by hand. The two treat edges
 * differently: a box includes its faces and counts touching as intersecting, while a rectangle
 * leaves out its maximum edges and needs real overlap. GoogleTest builds a new fixture for each
 * test, so a test may grow the shared box without affecting another.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

// A 2 x 4 x 6 box from (0, -1, 2) to (2, 3, 8).
class BoundsTest : public ::testing::Test {
protected:
    // The arguments are the center and the full size, not half of it: x runs from 1 - 1 = 0 to 1 +
    // 1 = 2.
    Bounds box{{1, 1, 5}, {2, 4, 6}};
};

TEST_F(BoundsTest, ContainsIncludesTheFaces) {
    const std::pair<Vector3, bool> cases[] = {
        {{1, 1, 5}, true},      {{0, -1, 2}, true},      {{2, 3, 8}, true},      {{2, 0, 5}, true},
        {{2.01f, 1, 5}, false}, {{1, -1.01f, 5}, false}, {{1, 1, 8.01f}, false}, {{-5, 1, 5}, false},
    };
    for (const auto& [point, inside] : cases)
        EXPECT_EQ(box.Contains(point), inside) << ::testing::PrintToString(point);
}

TEST_F(BoundsTest, IntersectsOverlappingAndTouchingBoxes) {
    // The second box spans x from 2 to 4 and shares only the face at 2; the third starts at 2.5.
    // Being apart on a single axis is enough for a miss.
    const std::pair<Bounds, bool> cases[] = {
        {Bounds({1, 1, 5}, {0.5f, 0.5f, 0.5f}), true},  // inside
        {Bounds({3, 1, 5}, {2, 2, 2}), true},           // touches the x = 2 face
        {Bounds({3.5f, 1, 5}, {2, 2, 2}), false},       // apart on x only
        {Bounds({1, 5, 5}, {2, 2, 2}), false},          // apart on y only
        {Bounds({1, 1, 0}, {2, 2, 2}), false},          // apart on z only
        {Bounds({1, 1, 5}, {10, 10, 10}), true},        // encloses
    };
    for (const auto& [other, expected] : cases) {
        EXPECT_EQ(box.Intersects(other), expected) << ::testing::PrintToString(other.center);
        // The answer must not depend on which box is asked.
        EXPECT_EQ(other.Intersects(box), expected);
    }
}

TEST_F(BoundsTest, IntersectRayReportsTheEntryDistance) {
    struct Case {
        Ray ray;
        bool hit;
        float distance;
    };
    // Distances are in world units: the second ray goes from z = -2 to the face at 2, which is 4,
    // whatever the length of the given direction. For the last ray, in steps of (1, 1), x is
    // inside the box for steps 1 to 3 and y for steps 4 to 8. The ranges do not meet, so it
    // misses.
    const Case cases[] = {
        {Ray({-3, 1, 5}, {1, 0, 0}), true, 3.f},
        {Ray({1, 1, -2}, {0, 0, 5}), true, 4.f},        // direction normalised by the ray
        {Ray({-3, 1, 5}, {-1, 0, 0}), false, 0.f},      // pointing away
        {Ray({-3, 10, 5}, {1, 0, 0}), false, 0.f},      // parallel, outside the y slab
        {Ray({1, 1, 5}, {0, 1, 0}), true, 0.f},         // starts inside
        {Ray({-1, -2, 5}, {1, 1, 0}), true, 1.41421f},  // enters through the corner edge (0, -1)
        {Ray({-1, -5, 5}, {1, 1, 0}), false, 0.f},      // leaves the x slab before reaching the y slab
    };
    for (const auto& c : cases) {
        // A value that no hit can have, so a hit that forgets to write the distance fails the
        // check below.
        float distance = -1.f;
        EXPECT_EQ(box.IntersectRay(c.ray, &distance), c.hit) << ::testing::PrintToString(c.ray.origin);
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4f);
            // The small step past the entry point keeps rounding from leaving the tested point
            // just outside the face.
            EXPECT_TRUE(box.Contains(c.ray.GetPoint(distance + 1e-4f)));
        }
    }
    EXPECT_TRUE(box.IntersectRay(Ray({-3, 1, 5}, {1, 0, 0})));  // distance is optional
}

TEST_F(BoundsTest, ClosestPointAndSqrDistance) {
    EXPECT_TRUE(Near(box.ClosestPoint({5, 1, 5}), {2, 1, 5}));
    EXPECT_TRUE(Near(box.ClosestPoint({1, 2, 3}), {1, 2, 3}));
    // The nearest point is (2, 3, 5), so the offsets are 3 and 4 and no root is taken.
    EXPECT_FLOAT_EQ(box.SqrDistance({5, 7, 5}), 9.f + 16.f);
    EXPECT_FLOAT_EQ(box.SqrDistance({1, 1, 5}), 0.f);
}

TEST_F(BoundsTest, EncapsulateAndExpandGrowTheBox) {
    // Only the sides that the point lies beyond move: x down to -2 and z down to 0. The later
    // steps build on this box, so their order matters.
    box.Encapsulate(Vector3(-2, 0, 0));
    EXPECT_TRUE(Near(box.min(), {-2, -1, 0}));
    EXPECT_TRUE(Near(box.max(), {2, 3, 8}));
    // This box spans y from 9 to 11 and z from -1 to 1, which moves the top to 11 and the lower z
    // to -1.
    box.Encapsulate(Bounds({0, 10, 0}, {2, 2, 2}));
    EXPECT_TRUE(Near(box.max(), {2, 11, 8}));
    EXPECT_TRUE(Near(box.min(), {-2, -1, -1}));
    box.Expand(2.f);  // size grows by 2, so each face moves 1
    EXPECT_TRUE(Near(box.min(), {-3, -2, -2}));
    // Replaces the box instead of growing it.
    box.SetMinMax({0, 0, 0}, {4, 2, 2});
    EXPECT_TRUE(Near(box.center, {2, 1, 1}));
    EXPECT_TRUE(Near(box.size(), {4, 2, 2}));
}

TEST(Rect, ContainsTheMinimumEdgesButNotTheMaximumOnes) {
    // The arguments are x, y, width and height, so it spans 10 to 40 and 20 to 60. With the
    // maximum edges left out, a point on the border between two adjacent rectangles belongs to
    // just one.
    const Rect r(10, 20, 30, 40);
    const std::pair<Vector2, bool> cases[] = {
        {{10, 20}, true}, {{39.9f, 59.9f}, true}, {{40, 30}, false}, {{20, 60}, false}, {{9.9f, 30}, false},
    };
    for (const auto& [point, inside] : cases)
        EXPECT_EQ(r.Contains(point), inside) << ::testing::PrintToString(point);
    EXPECT_EQ(r.center(), Vector2(25, 40));

    // Here x runs from 10 - 4 = 6 to 10 and y from 14 to 20.
    const Rect flipped(10, 20, -4, -6);  // negative sizes still report ordered edges
    EXPECT_EQ(flipped.xMin(), 6.f);
    EXPECT_EQ(flipped.yMax(), 20.f);
    EXPECT_TRUE(flipped.Contains({8, 17}));
    EXPECT_TRUE(r.Overlaps(Rect(35, 55, 10, 10)));
    EXPECT_FALSE(r.Overlaps(Rect(40, 20, 10, 10)));  // shares an edge only
}

}  // namespace
}  // namespace engine
