/*
 * Runs path queries over baked fixtures and over a random yard, checking status, corners, length
 * and the parts of a path. A NavQuery works on a NavMesh that must outlive it, and tests switch
 * links and areas on the mesh while the same query stays in use. Three outcomes are told apart:
 * Complete reaches the goal, Partial ends short of it, and Failed means that an end had no surface
 * near it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "NavFixtures.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavQuery.h"

using namespace engine;
using navtest::BakeFixture;

namespace {

// True when some stretch between two corners passes over the box footprint (seen from above).
bool CrossesFootprint(const std::vector<Vector3>& corners, float minX, float maxX, float minZ, float maxZ) {
    // Tests 201 evenly spaced points on each stretch. On a stretch of 12 units they are 0.06
    // apart, fine enough for a wall 0.3 thick. The comparisons are strict, so running along an
    // edge is no crossing, and fewer than two corners give false.
    for (size_t i = 1; i < corners.size(); ++i)
        for (int k = 0; k <= 200; ++k) {
            const Vector3 p = Vector3::LerpUnclamped(corners[i - 1], corners[i], k / 200.f);
            if (p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ) return true;
        }
    return false;
}

}  // namespace

TEST(NavPath, GoesAroundTheWallThroughItsGap) {
    auto mesh = BakeFixture("walls");
    NavQuery query(*mesh);
    const NavPath path = query.FindPath({-5.f, 0.f, -4.f}, {-5.f, 0.f, 4.f});
    ASSERT_EQ(path.status, NavPathStatus::Complete) << path.error;
    const std::vector<Vector3> corners = path.Corners();
    // Asserted before the footprint check, which an empty or one-point path would pass without
    // showing anything.
    ASSERT_GE(corners.size(), 4u) << "two corners at least, one at each end of the gap";
    EXPECT_FALSE(CrossesFootprint(corners, -10.f, 6.f, -0.15f, 0.15f));
    EXPECT_NEAR(corners.front().x, -5.f, 1e-3f);
    EXPECT_NEAR(corners.back().z, 4.f, 1e-3f);
    // Pulled tight: the two corners hug the wall's end, and the way is no longer than around it.
    const float around = Vector3::Distance({-5.f, 0.f, -4.f}, {6.3f, 0.f, -0.45f}) + 0.9f +
                         Vector3::Distance({6.3f, 0.f, 0.45f}, {-5.f, 0.f, 4.f});
    // The way around is about 11.85 + 0.9 + 11.85 = 24.6, so up to about 25.1 is accepted. The
    // straight line through the wall would be 8, which the lower bound of 20 rules out.
    EXPECT_LT(path.Length(), around + 0.5f);
    EXPECT_GT(path.Length(), 20.f);
    // Leaves out the first and last corner, which are the start and the goal. Those between must
    // lie at the wall's end, with x from 5.95 to 6.65.
    for (size_t i = 1; i + 1 < corners.size(); ++i) EXPECT_NEAR(corners[i].x, 6.3f, 0.35f) << "corner " << i;
}

TEST(NavPath, StraightLineWhenNothingIsInTheWay) {
    auto mesh = BakeFixture("walls");
    NavQuery query(*mesh);
    const NavPath path = query.FindPath({-8.f, 0.f, -8.f}, {8.f, 0.f, -8.f});
    ASSERT_TRUE(path.complete());
    // The floor may be split into several polygons along the way, but pulling the path tight must
    // leave no corner at their borders.
    EXPECT_EQ(path.Corners().size(), 2u);
    EXPECT_NEAR(path.Length(), 16.f, 0.05f);
}

TEST(NavPath, ClimbsTheLadderLinkAndComesBackDown) {
    auto mesh = BakeFixture("ladder");
    NavQuery query(*mesh);
    const Vector3 floor{0.f, 0.f, 3.f}, platform{8.f, 3.f, 1.f};
    for (bool up : {true, false}) {
        const NavPath path = up ? query.FindPath(floor, platform) : query.FindPath(platform, floor);
        ASSERT_TRUE(path.complete()) << (up ? "up" : "down") << ": " << path.error;
        // Walk to the ladder, the link itself, then walk on. The same link serves both ways, and
        // reverse tells a follower that it is taken from its end to its start.
        ASSERT_EQ(path.parts.size(), 3u);
        EXPECT_EQ(path.parts[0].kind, NavPathPart::Kind::Walk);
        EXPECT_EQ(path.parts[1].kind, NavPathPart::Kind::Link);
        EXPECT_EQ(path.parts[1].reverse, !up);
        EXPECT_EQ(path.parts[2].kind, NavPathPart::Kind::Walk);
        EXPECT_NEAR(path.end.y, up ? 3.f : 0.f, 0.25f);
    }
    // The query was made before this switch and must respect it, so links can be toggled on the
    // mesh without building a new query.
    mesh->SetLinkEnabled(0, false);
    const NavPath blocked = query.FindPath(floor, platform);
    EXPECT_EQ(blocked.status, NavPathStatus::Partial) << "without the ladder the platform is out of reach";
    EXPECT_EQ(blocked.LinkCount(), 0);
}

TEST(NavPath, CutClosesTheDoorwayAndOpensItAgain) {
    auto mesh = BakeFixture("door");
    NavQuery query(*mesh);
    const Vector3 a{0.f, 0.f, -5.f}, b{0.f, 0.f, 5.f};
    const int area = mesh->FindArea("door", {0.f, 1.f, 0.f});
    // Plain floor has area 0, so a cut's id must be above it. Without this check the next steps
    // might switch something other than the door.
    ASSERT_GT(area, 0);
    ASSERT_TRUE(query.FindPath(a, b).complete());
    mesh->SetAreaEnabled(area, false);
    const NavPath blocked = query.FindPath(a, b);
    EXPECT_EQ(blocked.status, NavPathStatus::Partial);
    // The start is at z = -5 and the door at z = 0, so a negative end means that the partial path
    // didn't slip through the closed door.
    EXPECT_LT(blocked.end.z, 0.f) << "stops on its own side of the door";
    mesh->SetAreaEnabled(area, true);
    const NavPath open = query.FindPath(a, b);
    ASSERT_TRUE(open.complete());
    // The straight way from z = -5 to z = 5 is 10 long, so the reopened door must cause no detour.
    EXPECT_NEAR(open.Length(), 10.f, 0.1f);
}

TEST(NavPath, FailsOffTheSurface) {
    auto mesh = BakeFixture("walls");
    NavQuery query(*mesh);
    struct Case {
        Vector3 start, end;
        // Compared as a whole, so these texts are fixed. The first case ends far to the side of
        // the floor, the second starts 30 above it.
        const char* error;
    } cases[] = {
        {{-5.f, 0.f, -4.f}, {50.f, 0.f, 0.f}, "no walkable surface near the destination"},
        {{-5.f, 30.f, -4.f}, {-5.f, 0.f, 4.f}, "no walkable surface near the start"},
    };
    for (const Case& c : cases) {
        const NavPath path = query.FindPath(c.start, c.end);
        EXPECT_EQ(path.status, NavPathStatus::Failed);
        EXPECT_EQ(path.error, c.error);
    }
}

// Over a cluttered yard, every pulled path stays on the walkable surface (it never cuts a corner through
// a box) and reachability does not depend on the direction of travel.
TEST(NavPath, RandomPathsInAClutteredYardStayOnTheSurface) {
    // Seeded before the first draw so that the yard and the pairs repeat from run to run. Adding
    // or reordering a draw changes all that follow it.
    Random::InitState(77);
    nlohmann::json objects = nlohmann::json::array();
    // Centred at -0.1 with a height of 0.2, the floor has its top at y = 0, the height at which
    // the points below are chosen.
    objects.push_back({{"id", "floor"}, {"position", {0, -0.1, 0}}, {"collider", {{"box", {20, 0.2, 20}}}}});
    for (int i = 0; i < 40; ++i)
        objects.push_back({{"id", "box" + std::to_string(i)},
                           {"position", {Random::Range(-9.f, 9.f), 1, Random::Range(-9.f, 9.f)}},
                           {"euler", {0, Random::Range(0.f, 90.f), 0}},
                           {"collider", {{"box", {Random::Range(0.5f, 2.5f), 2, Random::Range(0.5f, 2.5f)}}}}});
    NavMesh mesh(navtest::BakeScene({{"objects", objects}}).data);
    NavQuery query(mesh);
    int complete = 0;
    for (int i = 0; i < 150; ++i) {
        const Vector3 a{Random::Range(-9.5f, 9.5f), 0.f, Random::Range(-9.5f, 9.5f)};
        const Vector3 b{Random::Range(-9.5f, 9.5f), 0.f, Random::Range(-9.5f, 9.5f)};
        const NavPath there = query.FindPath(a, b), back = query.FindPath(b, a);
        // A random point may fall inside a box or its margin. Such a pair says nothing about
        // reachability, so it is skipped.
        if (!there.valid() || !back.valid()) continue;
        EXPECT_EQ(there.complete(), back.complete()) << "pair " << i;
        if (!there.complete()) continue;
        ++complete;
        const std::vector<Vector3> corners = there.Corners();
        for (size_t k = 1; k < corners.size(); ++k) {
            const float length = Vector3::Distance(corners[k - 1], corners[k]);
            // Samples a stretch every 0.1: one of 0.25 is tested at 0, 0.1 and 0.2. Its far corner
            // is tested as the start of the next stretch, and a stretch of length 0 is tested once
            // without dividing by it.
            for (float t = 0.f; t <= length; t += 0.1f) {
                const Vector3 p = Vector3::Lerp(corners[k - 1], corners[k], length > 0.f ? t / length : 0.f);
                ASSERT_TRUE(mesh.FindNearest(p, {0.02f, 0.5f, 0.02f}).valid())
                    << "pair " << i << " leaves the surface at " << p.x << ", " << p.z;
            }
        }
    }
    // Guards against a hollow pass: if most pairs were skipped or unreachable, the checks above
    // would hardly have run.
    EXPECT_GT(complete, 100);
}
