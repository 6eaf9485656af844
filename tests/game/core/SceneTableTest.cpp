/*
 * Checks how the scene build list turns into answers about build indices, first on the game's own
 * list and then on small lists written to a temporary content folder. An environment variable
 * selects the folder, and the table is one shared object, so a change of folder counts after
 * Reload. Tests therefore call UseBuildList before SceneTable::Get, and TearDown puts the game's
 * list back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "src/core/SceneTable.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A content folder of its own holding only a build list.
class SceneTableTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (saved) setenv("MORLATCH_CONTENT_DIR", saved->c_str(), 1);
        else unsetenv("MORLATCH_CONTENT_DIR");
        // Must follow the change of the variable, or the next test would still see this test's
        // list.
        SceneTable::Reload();
        if (!folder.empty()) fs::remove_all(folder);
    }
    // Call it at most once in a test: a second call would save the temporary folder as the one to
    // restore.
    void UseBuildList(const std::string& json) {
        // Copied into a string before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("MORLATCH_CONTENT_DIR")) saved = old;
        folder = fs::temp_directory_path() / ("morlatch-scenes-" + std::to_string(::getpid()));
        fs::create_directories(folder / "scenes");
        // The unnamed stream is flushed and closed at the end of this statement, before Reload.
        std::ofstream(folder / "scenes" / "index.json") << json;
        setenv("MORLATCH_CONTENT_DIR", folder.c_str(), 1);
        SceneTable::Reload();
    }

    fs::path folder;
    std::optional<std::string> saved;
};

TEST_F(SceneTableTest, TheGamesBuildListNamesEveryRole) {
    const SceneTable& table = SceneTable::Get();
    EXPECT_EQ(table.error(), "");
    EXPECT_EQ(table.logo(), 0);
    EXPECT_EQ(table.configuration(), 1);
    EXPECT_EQ(table.menu(), 2);
    struct Case {
        int buildIndex;
        std::optional<GameScene> scene;
        bool gameplay, map;
    };
    // Game over at index 8 is the case that separates the two flags: it counts as gameplay but is
    // not a map.
    const Case cases[] = {
        {0, std::nullopt, false, false},         {2, GameScene::MENU, false, false},
        {3, GameScene::BARRIO, true, true},      {4, GameScene::CASETA, true, true},
        {7, GameScene::PARQUE, true, true},      {8, GameScene::GAMEOVER1, true, false},
        {9, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.SceneAt(c.buildIndex), c.scene) << c.buildIndex;
        EXPECT_EQ(table.IsGameplay(c.buildIndex), c.gameplay) << c.buildIndex;
        EXPECT_EQ(table.IsMap(c.buildIndex), c.map) << c.buildIndex;
        // Entries with a scene are also looked up in reverse, so both directions have to agree.
        if (c.scene) {
            EXPECT_EQ(table.BuildIndex(*c.scene), c.buildIndex);
        }
    }
}

// The roles follow the file, not the order the game once had.
TEST_F(SceneTableTest, ABuildListInAnotherOrderMovesEveryAnswer) {
    // LOGO and CONFIGURATION swap places and have no gameScene, so nothing but their name and file
    // can identify them.
    UseBuildList(R"({"scenes": [
        {"buildIndex": 0, "name": "CONFIGURATION", "file": "c.json"},
        {"buildIndex": 1, "name": "LOGO", "file": "l.json"},
        {"buildIndex": 2, "name": "CASETA", "file": "h.json", "gameScene": "CASETA", "map": true},
        {"buildIndex": 3, "name": "MENU", "file": "m.json", "gameScene": "MENU"}]})");
    const SceneTable& table = SceneTable::Get();
    EXPECT_EQ(table.logo(), 1);
    EXPECT_EQ(table.configuration(), 0);
    EXPECT_EQ(table.menu(), 3);
    EXPECT_EQ(table.BuildIndex(GameScene::CASETA), 2);
    EXPECT_TRUE(table.IsMap(2));
    // Index 3 is a gameplay map in the game's own list and the menu here, so an answer tied to the
    // old order would fail.
    EXPECT_FALSE(table.IsGameplay(3));
}

TEST_F(SceneTableTest, AMissingSceneOrAnUnknownNameIsReported) {
    // Capturing starts before the list is loaded, or the message about the unknown name could be
    // missed.
    LogCapture log;
    UseBuildList(R"({"scenes": [
        {"buildIndex": 0, "name": "LOGO", "file": "l.json"},
        {"buildIndex": 1, "name": "ATTIC", "file": "a.json", "gameScene": "ATTIC", "map": true}]})");
    const SceneTable& table = SceneTable::Get();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/index.json: scene 'ATTIC': unknown gameScene 'ATTIC'"));
    EXPECT_FALSE(table.IsGameplay(1));
    // A scene that the list lacks gives -1, so callers have to test the index before loading.
    EXPECT_EQ(table.BuildIndex(GameScene::GAMEOVER1), -1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No se ha encontrado la escena para cargar..."));
}

TEST_F(SceneTableTest, AnUnreadableBuildListLeavesAnEmptyTableAndSaysWhy) {
    UseBuildList("{ not json");
    const SceneTable& table = SceneTable::Get();
    EXPECT_TRUE(table.entries().empty());
    EXPECT_NE(table.error().find("scenes/index.json"), std::string::npos) << table.error();
    // Queries on the empty table answer false, even for an index that is a map in the game's list.
    EXPECT_FALSE(table.IsMap(3));
}

}  // namespace
