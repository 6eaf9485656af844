#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/host/ModuleRegistry.h"
#include "engine/core/World.h"
#include "engine/serialize/SceneLoader.h"

using namespace engine;

namespace {

// The HUD swaps its button pictures at run time; a name the UI cannot draw is a load error naming
// the file, the object and the field, not a blank button found in play.
TEST(HudSpritesTest, AnUnknownButtonPictureIsALoadError) {
    RegisterAllModules();
    World world;
    const auto load = [&](const char* hideSprite) {
        nlohmann::json document = nlohmann::json::parse(R"({"objects": [{"id": "hud", "components": [
            {"type": "GameUIManager", "hideSprite": "hide", "unhideSprite": "unhide"}]}]})");
        document["objects"][0]["components"][0]["hideSprite"] = hideSprite;
        return SceneLoader::LoadDocument(document, "prefabs/hud/test.json", world.CreateScene("hud", -1));
    };
    EXPECT_TRUE(load("hide").ok);
    const LoadResult broken = load("hide_me");
    ASSERT_FALSE(broken.ok);
    ASSERT_EQ(broken.errors.size(), 1u);
    EXPECT_NE(broken.errors[0].find("prefabs/hud/test.json: object 'hud'"), std::string::npos) << broken.errors[0];
    EXPECT_NE(broken.errors[0].find("hideSprite"), std::string::npos) << broken.errors[0];
    EXPECT_NE(broken.errors[0].find("unknown sprite 'hide_me'"), std::string::npos) << broken.errors[0];
}

}  // namespace
