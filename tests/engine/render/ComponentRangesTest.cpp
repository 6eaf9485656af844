// A camera or light whose numbers cannot draw anything is a load error naming the file, object and field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "RenderFixture.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderTypes.h"
#include "engine/serialize/SceneLoader.h"
#include "engine/serialize/SerializeModule.h"

namespace engine::test {
namespace {

// Fixture whose Load() builds a fresh, valid two-object document on each call and lays one case's
// fields over it, so an error can come from nothing but those fields.
class ComponentRangesTest : public RenderFixture {
protected:
    // The document names its components as strings, "Camera" and "Light", so the types are
    // registered before a test loads one.
    ComponentRangesTest() {
        RegisterSerializeModule();
        RegisterRenderTypes();
    }
    // A room with one camera and one lamp; `camera` and `light` are merged into their components.
    LoadResult Load(const nlohmann::json& camera, const nlohmann::json& light) {
        nlohmann::json document = nlohmann::json::parse(R"({"objects": [
            {"id": "eye", "position": [0, 1.6, 0], "components": [{"type": "Camera", "fieldOfView": 65}]},
            {"id": "lamp", "position": [0, 2.5, 0], "components": [{"type": "Light", "lightType": "Spot"}]}]})");
        // update() replaces a key that is already there and adds one that is not: {"fieldOfView":
        // 0} overwrites the 65, {"nearClipPlane": 0} joins it. An empty object leaves the
        // component as written.
        document["objects"][0]["components"][0].update(camera);
        document["objects"][1]["components"][0].update(light);
        // The document is already parsed here; the path is the name that the loader puts in front
        // of its messages.
        return SceneLoader::LoadDocument(document, "scenes/room.json", world.CreateScene("room", -1));
    }
};

TEST_F(ComponentRangesTest, CameraAndLightNumbersOutsideTheirRangeAreRefused) {
    using Json = nlohmann::json;
    // Each refused case spoils one component and leaves the other valid, so one error is expected.
    // Near and far both at 5 are refused as well, and the blame falls on the far plane. The last
    // case sits just inside the limits: 179.5 is below 180, 0.02 is beyond 0.01, and an intensity
    // of 0 is allowed although a range of 0 is not.
    const struct {
        // nlohmann turns a braced list of pairs that start with a string into an object. The
        // untouched side needs Json::object(), since plain {} would be null and update() throws on
        // null.
        Json camera, light;
        const char* message;  // "" when the values are fine
    } cases[] = {
        {{{"fieldOfView", 0}}, Json::object(),
         "object 'eye', field 'Camera.fieldOfView': must be greater than 0 and less than 180, got 0"},
        {{{"fieldOfView", 180}}, Json::object(),
         "object 'eye', field 'Camera.fieldOfView': must be greater than 0 and less than 180, got 180"},
        {{{"fieldOfView", -40}}, Json::object(),
         "object 'eye', field 'Camera.fieldOfView': must be greater than 0 and less than 180, got -40"},
        {{{"nearClipPlane", 0}}, Json::object(),
         "object 'eye', field 'Camera.nearClipPlane': must be greater than 0, got 0"},
        {{{"nearClipPlane", 5}, {"farClipPlane", 5}}, Json::object(),
         "object 'eye', field 'Camera.farClipPlane': the far clip plane must lie beyond the near one (5)"},
        {Json::object(), {{"spotAngle", 180}},
         "object 'lamp', field 'Light.spotAngle': must be greater than 0 and less than 180, got 180"},
        {Json::object(), {{"range", 0}}, "object 'lamp', field 'Light.range': must be greater than 0, got 0"},
        {Json::object(), {{"intensity", -1}}, "object 'lamp', field 'Light.intensity': must be at least 0, got -1"},
        {{{"fieldOfView", 179.5}, {"nearClipPlane", 0.01}, {"farClipPlane", 0.02}}, {{"intensity", 0}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.camera.dump() + " " + c.light.dump());
        const LoadResult result = Load(c.camera, c.light);
        if (*c.message == '\0') {
            EXPECT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());
            continue;
        }
        EXPECT_FALSE(result.ok);
        ASSERT_EQ(result.errors.size(), 1u) << result.errors.front();
        EXPECT_EQ(result.errors.front(), std::string("scenes/room.json: ") + c.message);
        // A refused load hands back no objects at all, not even the one whose numbers were fine.
        EXPECT_TRUE(result.objects.empty());
    }
}

}  // namespace
}  // namespace engine::test
