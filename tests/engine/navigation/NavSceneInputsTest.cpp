/*
 * Checks the step before baking, where a scene's JSON is turned into obstacles, cuts, problems and
 * a hash. The scenes use prefabs served from a TempContent folder, so that instances, their
 * overrides and a missing prefab can be tried without the real content. An instance has to be
 * expanded first, since its colliders and cuts come from the prefab and its placement from the
 * scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "NavFixtures.h"
#include "engine/navigation/NavSceneInputs.h"
#include "engine/serialize/PrefabLibrary.h"

using namespace engine;

namespace {

// Objects are addressed by position further down: 0 is the frame, 1 the left wall, 2 the right
// wall, 3 the door. The frame has no collider and so adds no obstacle of its own.
const nlohmann::json kDoorway = {
    {"objects",
     {{{"id", "frame"}},
      {{"id", "left"}, {"parent", "frame"}, {"position", {-2, 1, 0}}, {"collider", {{"box", {2, 2, 0.3}}}}},
      {{"id", "right"}, {"parent", "frame"}, {"position", {2, 1, 0}}, {"collider", {{"box", {2, 2, 0.3}}}}},
      {{"id", "door"},
       {"parent", "frame"},
       {"position", {0, 1, 0}},
       {"collider", {{"box", {2, 2, 0.1}}}},
       {"components", {{{"type", "NavmeshCut"}, {"size", {2, 2, 0.5}}}}}}}}};

std::vector<std::string> ObstacleIds(const NavSceneInputs& inputs) {
    std::vector<std::string> ids;
    for (const auto& o : inputs.obstacles) ids.push_back(o.objectId);
    // Sorted so that the comparisons don't depend on the order in which obstacles are extracted.
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

TEST(NavSceneInputs, PrefabInstancesAreBakedAsTheLoaderBuildsThem) {
    navtest::TempContent content;
    content.Prefab("Doorway", kDoorway);
    const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
        {"id": "floor", "collider": {"box": [20, 0.2, 20]}},
        {"id": "door1", "prefab": "Doorway", "position": [5, 0, 0], "overrides": {
            "right": {"collider": {"box": [2, 2, 0.3], "isTrigger": true}},
            "door": {"components": [{"type": "NavmeshCut", "center": [0, 0, 1]}]}}}]})");
    const NavSceneInputs inputs = NavSceneInputs::Extract(scene, NavSettings{});
    EXPECT_TRUE(inputs.problems.empty()) << (inputs.problems.empty() ? "" : inputs.problems.front());
    // The right wall was made a trigger by the instance, and the door's collider is the cut's business.
    EXPECT_EQ(ObstacleIds(inputs), (std::vector<std::string>{"door1.left", "floor"}));
    ASSERT_EQ(inputs.cuts.size(), 1u);
    EXPECT_EQ(inputs.cuts[0].objectId, "door1.door");
    EXPECT_EQ(inputs.cuts[0].name, "door");
    // Placed by the instance and moved by the override, the size kept from the prefab.
    EXPECT_NEAR(inputs.cuts[0].center.x, 5.f, 1e-4f);
    // The override's centre is 1 along z and neither the instance nor the door adds to it, while x
    // = 5 comes from the instance alone.
    EXPECT_NEAR(inputs.cuts[0].center.z, 1.f, 1e-4f);
    // The axes hold half sizes: the prefab's depth of 0.5 gives 0.25. The override names only a
    // centre, so the size must survive the merge.
    EXPECT_NEAR(inputs.cuts[0].axes[2].z, 0.25f, 1e-4f);

    // Editing the prefab changes every scene that uses it.
    nlohmann::json wider = kDoorway;
    wider["objects"][1]["collider"]["box"][0] = 3;
    content.Prefab("Doorway", wider);
    // The scene's own JSON is the same as before, so the hash has to cover the expanded prefab.
    // Prefab() also empties the cache, and this second extraction therefore reads the wider wall.
    EXPECT_NE(NavSceneInputs::Extract(scene, NavSettings{}).hash, inputs.hash);
}

TEST(NavSceneInputs, MissingPrefabIsAProblemNamingTheInstance) {
    // An empty prefab folder, so "Shed" is missing whatever the real content holds.
    navtest::TempContent content;
    const nlohmann::json scene = {
        {"objects", {{{"id", "floor"}, {"collider", {{"box", {20, 0.2, 20}}}}}, {{"id", "shed"}, {"prefab", "Shed"}}}}};
    const NavSceneInputs inputs = NavSceneInputs::Extract(scene, NavSettings{});
    ASSERT_EQ(inputs.problems.size(), 1u);
    EXPECT_NE(inputs.problems[0].find("object 'shed': prefab 'Shed'"), std::string::npos) << inputs.problems[0];
    // The failed instance is left out and the rest of the scene is still extracted.
    EXPECT_EQ(ObstacleIds(inputs), (std::vector<std::string>{"floor"}));
}
