// Colliders added as components get the same checks as the collider section: no flat or inside-out shapes.
#include <nlohmann/json.hpp>
#include <string>

#include "PhysicsTestSupport.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/serialize/SceneLoader.h"

namespace engine::test {
namespace {

// Adds nothing of its own to PhysicsTest; it gives the test a suite name while world_ still comes
// from the fixture.
class ComponentRangesTest : public PhysicsTest {};

TEST_F(ComponentRangesTest, ColliderAndBodyNumbersOutsideTheirRangeAreRefused) {
    using Json = nlohmann::json;
    // One row holds a component and the exact text the loader must report for it. The bounds
    // differ by field: sizes and radii exclude 0, while skinWidth and drag refuse just what lies
    // below it.
    const struct {
        Json component;
        const char* message;  // "" when the values are fine
    } cases[] = {
        {{{"type", "BoxCollider"}, {"size", {1, 0, 1}}},
         "field 'BoxCollider.size': each coordinate must be greater than 0, got [1, 0, 1]"},
        {{{"type", "SphereCollider"}, {"radius", -0.5}},
         "field 'SphereCollider.radius': must be greater than 0, got -0.5"},
        {{{"type", "CapsuleCollider"}, {"height", 0}}, "field 'CapsuleCollider.height': must be greater than 0, got 0"},
        {{{"type", "CapsuleCollider"}, {"direction", 3}},
         "field 'CapsuleCollider.direction': must be at least 0 and at most 2, got 3"},
        {{{"type", "CharacterController"}, {"radius", 0}},
         "field 'CharacterController.radius': must be greater than 0, got 0"},
        {{{"type", "CharacterController"}, {"skinWidth", -0.01}},
         "field 'CharacterController.skinWidth': must be at least 0, got -0.01"},
        {{{"type", "Rigidbody"}, {"drag", -1}}, "field 'Rigidbody.drag': must be at least 0, got -1"},
        {{{"type", "CapsuleCollider"}, {"radius", 0.2}, {"height", 1.8}, {"direction", 2}}, ""},  // last: it stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component.dump());
        // Json::array is spelled out because nlohmann turns a braced list of string-first pairs
        // into an object and may take a one-element list for a plain copy.
        const Json document{{"objects", Json::array({Json{{"id", "crate"}, {"components", Json::array({c.component})}}})}};
        const LoadResult result = SceneLoader::LoadDocument(document, "scenes/yard.json", world_->CreateScene("yard", -1));
        if (*c.message == '\0') {
            EXPECT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());
            continue;
        }
        EXPECT_FALSE(result.ok);
        ASSERT_EQ(result.errors.size(), 1u) << result.errors.front();
        // The whole string is compared, so the path given to LoadDocument and the object's id are
        // part of what is checked.
        EXPECT_EQ(result.errors.front(), std::string("scenes/yard.json: object 'crate', ") + c.message);
        // All rows share one world, so a collider left behind by an earlier row would fail this
        // check too.
        EXPECT_TRUE(world_->FindObjectsOfType<Collider>(true).empty()) << "a failed load leaves nothing behind";
    }
}

}  // namespace
}  // namespace engine::test
