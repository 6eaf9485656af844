/*
 * Loads collider and rigidbody sections from JSON and checks the components they make, the errors
 * they raise and the layer table read from a file. Scene tests pass an array of objects through
 * the fixture, which loads it into a new scene of the test's world, and then look at the result's
 * objects or error texts. Bad values are tried by two routes, since data is refused at load while
 * a size changed in code is noticed during stepping. The layer test changes names shared by the
 * whole process and puts them back at its end.
 */
#include <cstdio>
#include <fstream>

#include "PhysicsTestSupport.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/serialize/SceneLoader.h"

namespace engine::test {
namespace {

using Json = nlohmann::json;

class SceneDataTest : public PhysicsTest {
protected:
    // The JSON is handed over in memory. The path is a label that shows up in error messages,
    // which the tests for bad sections look for.
    LoadResult Load(const Json& objects) {
        Scene& scene = world_->CreateScene("fixture", -1);
        return SceneLoader::LoadDocument(Json{{"objects", objects}}, "scenes/fixture.json", scene);
    }
};

TEST_F(SceneDataTest, SectionsBuildStaticAndMovingColliders) {
    const LoadResult result = Load(Json::parse(R"([
        {"id": "ground", "position": [0, -0.5, 0], "collider": {"box": [20, 1, 20]}},
        {"id": "zone", "position": [0, 1, 5], "collider": {"box": [2, 2, 2], "isTrigger": true, "center": [0, 0.5, 0]}},
        {"id": "pipe", "collider": {"capsule": {"radius": 0.2, "height": 3, "direction": "x"}, "enabled": false}},
        {"id": "ball", "position": [0, 3, 0], "collider": {"sphere": 0.25},
         "rigidbody": {"mass": 2, "drag": 0.1, "collisionDetectionMode": "Continuous"}}
    ])"));
    // The message picks the first error only if there is one, because front() on an empty vector
    // is undefined.
    ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());
    ASSERT_EQ(result.objects.size(), 4u);
    auto* ground = result.objects[0]->GetComponent<BoxCollider>();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->size, Vector3(20.f, 1.f, 20.f));
    auto* zone = result.objects[1]->GetComponent<BoxCollider>();
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->isTrigger);
    EXPECT_EQ(zone->center, Vector3(0.f, 0.5f, 0.f));
    auto* pipe = result.objects[2]->GetComponent<CapsuleCollider>();
    ASSERT_NE(pipe, nullptr);
    // The axis is written as a letter in the data and kept as an index, with "x" giving 0.
    EXPECT_EQ(pipe->direction, 0);
    EXPECT_FALSE(pipe->enabled());
    auto* ball = result.objects[3]->GetComponent<Rigidbody>();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->mass, 2.f);
    EXPECT_EQ(ball->collisionDetectionMode, CollisionDetectionMode::Continuous);

    // The ball lands on the ground built from the section.
    Step(100);
    // The ground is 1 m high around y = -0.5, so its surface is at 0 and a ball of radius 0.25
    // rests at 0.25.
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.03f);
}

struct BadSection {
    const char* collider;  // the section's JSON
    const char* message;   // part of the error
};

class BadColliderTest : public SceneDataTest, public ::testing::WithParamInterface<BadSection> {};

TEST_P(BadColliderTest, IsALoadErrorNamingTheObject) {
    // The valid object comes first, so the empty search at the end shows that the whole load is
    // undone, not just the broken object.
    const Json objects = Json::array({Json{{"id", "fine"}, {"collider", Json{{"box", {1, 1, 1}}}}},
                                      Json{{"id", "broken_crate"}, {"collider", Json::parse(GetParam().collider)}}});
    const LoadResult result = Load(objects);
    EXPECT_FALSE(result.ok);
    // Exactly one error is expected, so the valid object must add none. The check is fatal because
    // front() is read next.
    ASSERT_EQ(result.errors.size(), 1u);
    const std::string& error = result.errors.front();
    EXPECT_NE(error.find("scenes/fixture.json"), std::string::npos) << error;
    EXPECT_NE(error.find("broken_crate"), std::string::npos) << error;
    EXPECT_NE(error.find("collider"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_TRUE(world_->FindObjectsOfType<BoxCollider>(true).empty()) << "a failed load leaves nothing behind";
}

// Two shapes and no shape give the same "exactly one of" message, so a lone "size" is reported as
// a missing shape. A stray key beside a valid shape is named as unknown: "trigger" is refused
// because the key is "isTrigger".
INSTANTIATE_TEST_SUITE_P(
    Sections, BadColliderTest,
    ::testing::Values(BadSection{R"({"box": [1, 0, 1]})", "positive size"},
                      BadSection{R"({"box": [1, 1, -2]})", "positive size"},
                      BadSection{R"({"sphere": 0})", "positive radius"},
                      BadSection{R"({"sphere": -0.5})", "positive radius"},
                      BadSection{R"({"capsule": {"radius": 0.5, "height": 0}})", "positive radius and height"},
                      BadSection{R"({"box": [1, 1]})", "[x, y, z]"},
                      BadSection{R"({"box": [1, 1, 1], "sphere": 1})", "exactly one of"},
                      BadSection{R"({"size": [1, 1, 1]})", "exactly one of"},
                      BadSection{R"({"box": [1, 1, 1], "trigger": true})", "unknown key"}));

TEST_F(SceneDataTest, RigidbodySectionRejectsUnknownFieldsAndNonPositiveMass) {
    LoadResult result = Load(Json::parse(R"([{"id": "crate", "collider": {"box": [1, 1, 1]}, "rigidbody": {"mass": 0}}])"));
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_NE(result.errors.front().find("crate"), std::string::npos);
    EXPECT_NE(result.errors.front().find("positive mass"), std::string::npos) << result.errors.front();
    // This object has no collider, so the error must come from the rigidbody section alone and
    // must quote the key it refused.
    result = Load(Json::parse(R"([{"id": "crate", "rigidbody": {"weight": 3}}])"));
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_NE(result.errors.front().find("weight"), std::string::npos) << result.errors.front();
}

TEST_F(SceneDataTest, ColliderMadeBadInCodeLogsItsObjectAndTakesNoPart) {
    Floor();
    LogCapture log;
    BoxCollider& flat = Box("flat_board", {0.f, 2.f, 0.f}, {1.f, 1.f, 1.f});
    // Changing the field after creation bypasses the loader's checks, so the bad size has to be
    // caught while the world steps.
    flat.size = Vector3(1.f, 0.f, 1.f);
    Step(2);
    EXPECT_EQ(log.Count("BoxCollider of 'flat_board': size must be positive"), 1) << "logged once, not every step";
    // The 3 m ray starts at y = 5 and ends at y = 2. The floor at 0 is out of reach, so a hit can
    // come only from the board, whose top is at 2.5 once its size is mended.
    EXPECT_FALSE(Physics::Raycast({0.f, 5.f, 0.f}, Vector3::down(), 3.f));
    flat.size = Vector3::one();
    Step();
    EXPECT_TRUE(Physics::Raycast({0.f, 5.f, 0.f}, Vector3::down(), 3.f)) << "fixed, it is back";
}

TEST_F(SceneDataTest, LayerTableNamesLayersAndReportsBadFiles) {
    const std::string path = ::testing::TempDir() + "physics_layers.json";
    // The stream is a temporary that closes at the end of the statement, so the text is fully on
    // disk before Load reads it. Each call replaces the earlier content.
    auto write = [&](const std::string& text) { std::ofstream(path) << text; };
    Json names = Json::array();
    for (int i = 0; i < 32; ++i) names.push_back(i == 20 ? "Ghosts" : i == 21 ? "Walls" : "");
    // The arrays are spelled out because nlohmann::json would turn a nested brace list of two
    // strings into an object with one key.
    const auto pairs = [](const char* a, const char* b) { return Json::array({Json::array({a, b})}); };
    write(Json{{"layers", names}, {"ignoreCollisions", pairs("Ghosts", "Walls")}}.dump());
    PhysicsLayers::Table table = PhysicsLayers::Load(path);
    // Load also sets the names that LayerMask looks up, not just the returned table, which is why
    // the test has to restore them.
    EXPECT_EQ(LayerMask::NameToLayer("Ghosts"), 20);
    EXPECT_FALSE(table.Collides(20, 21));
    // A pair is listed once but holds in both directions, and it leaves each layer's collisions
    // with itself and with other layers alone.
    EXPECT_FALSE(table.Collides(21, 20));
    EXPECT_TRUE(table.Collides(20, 20));
    EXPECT_TRUE(table.Collides(0, 21));

    LogCapture log;
    // The 32 names are still valid here, so the unknown name in the pair is the only reason for
    // the error.
    write(Json{{"layers", names}, {"ignoreCollisions", pairs("Ghosts", "Nobody")}}.dump());
    table = PhysicsLayers::Load(path);
    EXPECT_TRUE(table.Collides(20, 21)) << "a bad file leaves every pair colliding";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown layer: \"Nobody\""));
    write(R"({"layers": ["Default"]})");
    PhysicsLayers::Load(path);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "must list 32 names"));
    std::remove(path.c_str());
    // Put the project's names back for the other tests.
    PhysicsLayers::ForgetProject();
    PhysicsLayers::Project();
}

}  // namespace
}  // namespace engine::test
