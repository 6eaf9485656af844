/*
 * Bakes small JSON scenes and checks what the baker makes of them: where the surface has holes,
 * which areas and links it carries, and which problems it reports. Scenes are fixture files,
 * changed in memory where a test needs a broken object, or written inline. The results are read
 * either from the raw bake data or through a NavMesh built from it. The last test stops before
 * baking and compares only the hash of the inputs, which decides whether an existing bake still
 * fits its scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "NavFixtures.h"
#include "engine/navigation/NavSceneInputs.h"

using namespace engine;
using navtest::BakeFixture;
using navtest::BakeScene;
using navtest::ReadFixture;

namespace {

// Matches by substring, so a test can give just the part of a message that names the object. With
// no problems recorded it returns false.
bool AnyProblemMentions(const NavMeshData& data, const std::string& text) {
    for (const std::string& p : data.problems)
        if (p.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(NavBake, WallsAreHolesAndOnlySolidStaticCollidersAreObstacles) {
    auto mesh = BakeFixture("walls");
    // Kept tiny on purpose: with a wider search, a point inside a hole could find the floor beside
    // it and count as walkable.
    const Vector3 extents{0.05f, 1.f, 0.05f};
    struct Case {
        const char* what;
        Vector3 point;
        bool walkable;
    } cases[] = {
        {"open floor", {-5.f, 0.f, -3.f}, true},
        {"inside the wall", {-5.f, 0.f, 0.f}, false},
        {"beside the wall, within the agent's radius", {-5.f, 0.f, 0.3f}, false},
        {"inside the turned pillar", {-6.f, 0.f, -5.f}, false},
        {"under a crate that moves", {3.f, 0.f, 5.f}, true},
        {"in a trigger volume", {8.f, 0.f, 0.f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mesh->FindNearest(c.point, extents).valid(), c.walkable) << c.what;
}

TEST(NavBake, CutFootprintIsAnAreaOfItsOwnInTheDoorway) {
    const NavBakeResult bake = BakeScene(ReadFixture("door"));
    ASSERT_EQ(bake.data.areas.size(), 1u);
    EXPECT_EQ(bake.data.areas[0].name, "door");
    NavMesh mesh(bake.data);
    // The door's own collider is no wall: the doorway is walkable, and it is the cut's area.
    const NavPoint doorway = mesh.FindNearest({0.f, 0.f, 0.f}, {0.1f, 1.f, 0.1f});
    ASSERT_TRUE(doorway.valid());
    // The polygon carries the id the bake gave the cut, while plain floor carries 0, as the room
    // point below shows. That difference lets the doorway be switched off without touching the
    // rooms.
    EXPECT_EQ(mesh.polygon(doorway.polygon).area, bake.data.areas[0].id);
    const NavPoint room = mesh.FindNearest({0.f, 0.f, 4.f}, {0.1f, 1.f, 0.1f});
    ASSERT_TRUE(room.valid());
    EXPECT_EQ(mesh.polygon(room.polygon).area, 0);
}

TEST(NavBake, LadderVolumeBecomesATwoWayLinkFromFloorToPlatform) {
    const NavBakeResult bake = BakeScene(ReadFixture("ladder"));
    ASSERT_EQ(bake.data.links.size(), 1u);
    const NavLinkData& link = bake.data.links[0];
    EXPECT_EQ(link.name, "ladder");
    EXPECT_TRUE(link.bidirectional);
    EXPECT_NEAR(link.start.y, 0.f, 0.25f);
    EXPECT_NEAR(link.end.y, 3.f, 0.25f);
    EXPECT_GT(link.end.x, 5.f);  // on the platform, not on the floor beside it
    NavMesh mesh(bake.data);
    // A two-way link has to be listed at both of its polygons. Were it listed only at the start, a
    // search from the platform would find no way down.
    EXPECT_EQ(mesh.LinksFrom(link.startPolygon).size(), 1u);
    EXPECT_EQ(mesh.LinksFrom(link.endPolygon).size(), 1u);  // and back down
}

TEST(NavBake, BadCollidersAndLinksAreSkippedNamingTheirObject) {
    // Starts from a scene that bakes well and adds three bad objects: a box with no height, a
    // sphere of negative radius and a link whose end is 20 above its start. BakeScene also expects
    // the bake to succeed, so a bad object may cost only itself.
    nlohmann::json scene = ReadFixture("ladder");
    scene["objects"].push_back({{"id", "flat_box"}, {"collider", {{"box", {1, 0, 1}}}}});
    scene["objects"].push_back({{"id", "negative_ball"}, {"collider", {{"sphere", -1}}}});
    // The extra braces around the component matter: they make "components" an array holding one
    // object.
    scene["objects"].push_back({{"id", "rope"},
                                {"position", {-8, 0, -8}},
                                {"components", {{{"type", "OffMeshLink"}, {"start", {0, 0, 0}}, {"end", {0, 20, 0}}}}}});
    const NavBakeResult bake = BakeScene(scene);
    EXPECT_TRUE(AnyProblemMentions(bake.data, "object 'flat_box': collider box size must be positive"));
    EXPECT_TRUE(AnyProblemMentions(bake.data, "object 'negative_ball'"));
    EXPECT_TRUE(AnyProblemMentions(bake.data, "object 'rope': the link's end"));
    EXPECT_EQ(bake.data.links.size(), 1u);  // the ladder's still stands
}

TEST(NavBake, SceneWithoutFloorFailsWithAReason) {
    const nlohmann::json scene = {{"objects", {{{"id", "lamp"}, {"position", {0, 2, 0}}}}}};
    // Calls the baker directly because BakeScene would record a test failure for a bake that is
    // meant to fail.
    const NavBakeResult bake = NavBaker::Bake(scene, NavSettings{}, "empty");
    EXPECT_FALSE(bake.ok);
    EXPECT_NE(bake.error.find("no static solid collider"), std::string::npos) << bake.error;
}

TEST(NavBake, InputHashFollowsWhatShapesTheSurfaceOnly) {
    const nlohmann::json original = ReadFixture("door");
    const std::string hash = NavSceneInputs::Extract(original, NavSettings{}).hash;
    struct Case {
        const char* what;
        // The edits reach objects by index, so they rely on the order in the door fixture: 1 and 2
        // are walls, 3 is the door with the cut as its first component. Reordering the fixture
        // would make a case edit something else.
        void (*edit)(nlohmann::json&);
        bool changes;
    } cases[] = {
        {"a wall moves", [](nlohmann::json& s) { s["objects"][1]["position"][0] = -5.f; }, true},
        {"the cut grows", [](nlohmann::json& s) { s["objects"][3]["components"][0]["size"][0] = 3.f; }, true},
        {"a wall becomes a trigger", [](nlohmann::json& s) { s["objects"][2]["collider"]["isTrigger"] = true; }, true},
        {"a wall goes inactive", [](nlohmann::json& s) { s["objects"][2]["active"] = false; }, true},
        {"a new box", [](nlohmann::json& s) { s["objects"].push_back({{"id", "b"}, {"collider", {{"box", {1, 1, 1}}}}}); }, true},
        {"a sound source is added", [](nlohmann::json& s) {
             s["objects"].push_back({{"id", "radio"}, {"components", {{{"type", "AudioSource"}}}}});
         }, false},
        {"the door gets a tag", [](nlohmann::json& s) { s["objects"][3]["tag"] = "Door"; }, false},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so edits don't add up and a changed hash can be put down to
        // one edit.
        nlohmann::json edited = original;
        c.edit(edited);
        // Checks both directions: an edit that shapes the surface must change the hash, and one
        // that doesn't must leave it alone, or a sound source would call for a new bake.
        EXPECT_EQ(NavSceneInputs::Extract(edited, NavSettings{}).hash != hash, c.changes) << c.what;
    }
    NavSettings wider;
    wider.agentRadius = 0.5f;
    EXPECT_NE(NavSceneInputs::Extract(original, wider).hash, hash) << "the settings are inputs too";
}
