// The engine names one sprite per shape; a game's own sprite names come from its content table, which
// scene loads check every image against.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/serialize/SceneLoader.h"
#include "engine/serialize/SerializeModule.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiTypes.h"

namespace engine::test {
namespace {
namespace fs = std::filesystem;

// Content folders made for the test: "with" holds a sprite table, "without" none, "broken" a bad one.
class SpriteTableTest : public UiFixture {
protected:
    // The process id in the folder name keeps test runs going on at the same time from writing to
    // and deleting each other's files.
    SpriteTableTest() : root_(fs::temp_directory_path() / ("morlatch-sprites-" + std::to_string(::getpid()))) {
        // The tests change this variable for the whole process, so the old value is copied into a
        // string first; the pointer from getenv may not survive a later setenv. An unset variable
        // is kept as empty text.
        const char* previous = std::getenv("MORLATCH_CONTENT_DIR");
        previousContent_ = previous ? previous : "";
        // One new name and one that replaces a built-in shape, with a size unlike the built-in 64
        // x 64 so that the replacement shows.
        Write("with/ui/sprites.json",
              R"({"sprites": {"fire_button": {"shape": "Target", "size": [128, 96], "rotation": 45},
                              "circle": {"shape": "Circle", "size": [10, 10]}}})");
        // Write makes folders only for the files it writes, so this empty one is created by hand.
        fs::create_directories(root_ / "without");
        Write("broken/ui/sprites.json", R"({"sprites": {"fire_button": {"shape": "Flame"}}})");
        RegisterSerializeModule();
        RegisterUiTypes();
    }
    // Undoes what outlives the test: the variable, the sprite names and the folders on disk.
    ~SpriteTableTest() override {
        if (previousContent_.empty())
            unsetenv("MORLATCH_CONTENT_DIR");
        else
            setenv("MORLATCH_CONTENT_DIR", previousContent_.c_str(), 1);
        SpriteLibrary::Reset();
        fs::remove_all(root_);
    }
    // Only points the variable at a folder; nothing is read until a load asks for the table.
    void UseContent(const char* folder) { setenv("MORLATCH_CONTENT_DIR", (root_ / folder).c_str(), 1); }
    void Write(const std::string& relative, const char* text) {
        fs::create_directories((root_ / relative).parent_path());
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file, so it can be read straight away.
        std::ofstream(root_ / relative) << text;
    }
    // Loads a document built in memory, with one object holding an image of the given sprite, into
    // a new scene. The path is no real file; it is the label that error messages start with.
    LoadResult LoadImage(const std::string& sprite) {
        const nlohmann::json document = {
            {"objects", {{{"id", "button"}, {"components", {{{"type", "RectTransform"}},
                                                             {{"type", "Image"}, {"sprite", sprite}}}}}}}};
        return SceneLoader::LoadDocument(document, "prefabs/hud.json", world.CreateScene("hud", -1));
    }

private:
    fs::path root_;
    std::string previousContent_;
};

TEST_F(SpriteTableTest, EveryShapeIsASpriteOfItsOwnName) {
    SpriteLibrary::Reset();
    // A sample: it covers names of one word and names where a capital inside the shape becomes an
    // underscore, as in RoundedRect and "rounded_rect".
    const struct {
        const char* name;
        SpriteShape shape;
    } cases[] = {{"rect", SpriteShape::Rect},           {"rounded_rect", SpriteShape::RoundedRect},
                 {"eye_closed", SpriteShape::EyeClosed}, {"person_crouch", SpriteShape::PersonCrouch},
                 {"star", SpriteShape::Star}};
    for (const auto& c : cases) {
        const SpriteInfo* sprite = SpriteLibrary::Find(c.name);
        ASSERT_NE(sprite, nullptr) << c.name;
        EXPECT_EQ(sprite->shape, c.shape) << c.name;
    }
    // Count stands after the last shape, so equal numbers mean no shape lacks a name and no
    // content name survived the reset.
    EXPECT_EQ(SpriteLibrary::names().size(), static_cast<size_t>(SpriteShape::Count));
    // Shapes drawn from a parameter get one that shows them.
    EXPECT_GT(SpriteLibrary::Find("ring")->parameter, 0.f);
}

TEST_F(SpriteTableTest, TheContentTableAddsAndReplacesAndAFolderWithoutOneKeepsTheShapes) {
    UseContent("with");
    const SpriteLibrary::LoadResult loaded = SpriteLibrary::LoadContentTable();
    ASSERT_TRUE(loaded.ok) << loaded.error;
    EXPECT_EQ(loaded.sprites, 2);
    const SpriteInfo* fire = SpriteLibrary::Find("fire_button");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->shape, SpriteShape::Target);
    EXPECT_EQ(fire->nativeSize, Vector2(128.f, 96.f));
    EXPECT_FLOAT_EQ(fire->rotation, 45.f);
    EXPECT_EQ(SpriteLibrary::Find("circle")->nativeSize, Vector2(10.f, 10.f));

    UseContent("without");
    const SpriteLibrary::LoadResult none = SpriteLibrary::LoadContentTable();
    // A missing table is not an error: the load succeeds with 0 sprites.
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(none.sprites, 0);
    EXPECT_FALSE(SpriteLibrary::Has("fire_button"));  // the last folder's names are gone
    // Back from 10 x 10 to the built-in size: a load starts again from the shapes instead of
    // adding to the previous table.
    EXPECT_EQ(SpriteLibrary::Find("circle")->nativeSize, Vector2(64.f, 64.f));
}

TEST_F(SpriteTableTest, ABrokenTableIsLoggedOnceAndAddsNothing) {
    UseContent("broken");
    // Must exist before the load to catch its warning.
    LogCapture log;
    const SpriteLibrary::LoadResult loaded = SpriteLibrary::LoadContentTable();
    EXPECT_FALSE(loaded.ok);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Sprites: ui/sprites.json: sprite 'fire_button' field 'shape': unknown shape \"Flame\""));
    EXPECT_FALSE(SpriteLibrary::Has("fire_button"));
    // Returns the remembered failure, so the count below stays at 1.
    EXPECT_FALSE(SpriteLibrary::EnsureContentTable().ok);  // the same folder: not read again
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
}

// Loads find the table themselves, so tools and tests that start no front end check names too.
TEST_F(SpriteTableTest, AnImageNamingAnUnknownSpriteIsALoadError) {
    SpriteLibrary::Reset();
    UseContent("with");
    EXPECT_TRUE(LoadImage("fire_button").ok);
    EXPECT_TRUE(LoadImage("pause").ok);
    EXPECT_TRUE(LoadImage("").ok);  // a plain rectangle of the colour

    // One letter short of a known name. The error gives document, object and field, so the typo
    // can be found without running the scene.
    LoadResult result = LoadImage("fire_buton");
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors.front(),
              "prefabs/hud.json: object 'button', field 'Image.sprite': unknown sprite 'fire_buton': neither a "
              "built-in shape nor in ui/sprites.json");

    UseContent("broken");  // another folder: its table is read at the next load
    // The name was known under "with" but not here. There is still a single error, and it carries
    // the table's own fault, so the reader is sent to the table rather than to the image.
    result = LoadImage("fire_button");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_NE(result.errors.front().find("in ui/sprites.json, which did not load (ui/sprites.json: sprite "
                                         "'fire_button' field 'shape': unknown shape \"Flame\")"),
              std::string::npos)
        << result.errors.front();
}

}  // namespace
}  // namespace engine::test
