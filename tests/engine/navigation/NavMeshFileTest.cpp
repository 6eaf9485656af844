/*
 * Checks how a bake on disk is accepted or refused against the scene and settings it was made
 * from. BakedScene writes a fixture and its bake to a temporary folder; tests then load it as it
 * is, or spoil one file first and look at the error. Further tests go through Navigation and a
 * World, to see that a refusal reaches path queries and that an active scene finds its bake
 * without being told. One test reads the real content folder instead of fixtures.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "NavFixtures.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshFile.h"
#include "engine/navigation/Navigation.h"
#include "engine/serialize/ContentFolder.h"
#include "engine/serialize/SceneFiles.h"

using namespace engine;
using navtest::TempFolder;

namespace {

// A scene file and its fresh bake in a temporary folder.
struct BakedScene {
    TempFolder folder;
    std::string scene, nav, settings;
    explicit BakedScene(const std::string& fixture) {
        // The scene has to be on disk before BakeFile runs, since the baker is given its path and
        // not the JSON.
        scene = folder.Write(fixture + ".json", navtest::ReadFixture(fixture).dump(1));
        nav = folder.File(fixture + ".nav.json");
        settings = folder.File("no-settings.json");  // missing: the defaults
        NavBakeResult result;
        EXPECT_TRUE(NavBaker::BakeFile(scene, nav, NavSettings{}, result)) << result.error;
    }
};

}  // namespace

TEST(NavMeshFile, FreshBakeLoadsWithItsLinks) {
    BakedScene baked("ladder");
    const NavMeshLoad load = NavMeshFile::Load(baked.nav, baked.scene, baked.settings);
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_EQ(load.mesh->linkCount(), 1);
    EXPECT_GT(load.mesh->polygonCount(), 2);
}

TEST(NavMeshFile, MissingMalformedAndStaleFilesAreRefusedNamingTheFile) {
    struct Case {
        const char* what;
        // Each spoiler gets a fresh bake of "walls" and damages one thing. The names they write,
        // walls.json and walls.nav.json, must match that fixture, or they would create a stray
        // file and leave the bake intact.
        void (*spoil)(BakedScene&);
        const char* expected;
    } cases[] = {
        {"missing", [](BakedScene& b) { std::filesystem::remove(b.nav); }, ".nav.json is missing"},
        {"not JSON", [](BakedScene& b) { b.folder.Write("walls.nav.json", "{\"format\": 1,"); }, ".nav.json is malformed: line"},
        {"a neighbour out of range",
         [](BakedScene& b) {
             nlohmann::json j;
             std::string e;
             JsonFile::Read(b.nav, j, e);
             // The file stays valid JSON here and only an index points past the polygons, so this
             // reaches the range check rather than the parser.
             j["polygons"][0]["n"][0] = 9999;
             b.folder.Write("walls.nav.json", j.dump());
         },
         "is malformed: 'polygons[0].n' refers to 9999"},
        {"a wall moved since the bake",
         [](BakedScene& b) {
             nlohmann::json j = navtest::ReadFixture("walls");
             // The scene is edited after its bake, so the hash of its inputs no longer agrees with
             // the one the bake was made from.
             j["objects"][1]["position"][0] = 0.f;
             b.folder.Write("walls.json", j.dump());
         },
         ".nav.json is stale: "},
        {"the settings changed since the bake",
         [](BakedScene& b) { b.folder.Write("no-settings.json", R"({"agent": {"radius": 0.5}})"); }, ".nav.json is stale: "},
    };
    for (const Case& c : cases) {
        BakedScene baked("walls");
        c.spoil(baked);
        const NavMeshLoad load = NavMeshFile::Load(baked.nav, baked.scene, baked.settings);
        EXPECT_FALSE(load.ok()) << c.what;
        // Whatever the reason, the message must name the file, so that a log line alone tells
        // which bake to redo.
        EXPECT_NE(load.error.find(std::filesystem::path(baked.nav).filename().string()), std::string::npos) << load.error;
        EXPECT_NE(load.error.find(c.expected), std::string::npos) << c.what << ": " << load.error;
    }
}

TEST(NavMeshFile, StaleBakeOfASceneFailsItsPathsWithTheReasonLogged) {
    BakedScene baked("door");
    nlohmann::json moved = navtest::ReadFixture("door");
    // Moves a wall by rewriting the scene file only. The bake beside it is untouched and so
    // becomes stale.
    moved["objects"][1]["position"][2] = 2.f;
    baked.folder.Write("door.json", moved.dump());
    World world;
    Scene& scene = world.CreateScene("door", -1, baked.scene);
    // Created before LoadMesh, so that the error logged during the load is captured.
    LogCapture log;
    std::string error;
    EXPECT_FALSE(Navigation::Get().LoadMesh(scene, baked.nav, baked.scene, &error));
    world.SetActiveScene(&scene);
    const NavPath path = Navigation::Get().FindPath({0.f, 0.f, -5.f}, {0.f, 0.f, 5.f});
    EXPECT_FALSE(path.valid());
    // The path repeats the very message LoadMesh returned, so whoever asks for a path learns the
    // cause and not just that there is none.
    EXPECT_EQ(path.error, error);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "door.nav.json is stale"));
}

// Every bake in content/nav must still match its scene: edit a scene and this fails until it is baked
// again (tools/navbake --all).
TEST(NavMeshFile, EveryContentBakeMatchesItsScene) {
    const std::string folder = ContentFolder::Path("nav");
    // With an error code, a missing nav folder ends the loop before its first step instead of
    // throwing. The list in the settings, checked further down, is what catches bakes that are
    // absent.
    std::error_code ec;
    int checked = 0;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator(); ++it) {
        const std::string file = it->path().filename().string();
        if (!file.ends_with(".nav.json")) continue;
        // Cuts the nine characters of the ending: "Yard.nav.json" gives "Yard", whose scene is
        // scenes/Yard.json.
        const std::string stem = file.substr(0, file.size() - std::string(".nav.json").size());
        const std::string scene = ContentFolder::Path("scenes/" + stem + ".json");
        ASSERT_TRUE(std::filesystem::exists(scene)) << file << " has no scene file scenes/" << stem << ".json";
        // No settings path is passed, unlike in the fixture tests, so the load falls back on its
        // default for the third argument.
        const NavMeshLoad load = NavMeshFile::Load(it->path().string(), scene);
        EXPECT_TRUE(load.ok()) << load.error;
        ++checked;
    }
    // Every scene listed in the bake settings has its bake.
    NavSettings settings;
    std::string error;
    ASSERT_TRUE(NavMeshFile::ReadSettings(NavMeshFile::SettingsPath(), settings, error)) << error;
    for (const std::string& name : settings.scenes)
        EXPECT_TRUE(std::filesystem::exists(ContentFolder::Path("nav/" + name + ".nav.json")))
            << "scene " << name << " is listed in nav/settings.json but has no bake";
    // Puts the number of bakes checked in the test report. A count of 0 is not a failure by
    // itself.
    RecordProperty("bakes", checked);
}

// The game's way: a scene loaded from content/scenes finds content/nav/<its file>.nav.json by itself.
TEST(NavMeshFile, ActiveSceneLoadsItsOwnBakeFromTheContentFolder) {
    // Must come first: the ContentFolder paths below have to resolve inside the temporary folder.
    // Being declared before the World, it also outlives it.
    navtest::TempContent content;
    const std::string scene = content.Write("scenes/Yard.json", navtest::ReadFixture("walls").dump());
    std::filesystem::create_directories(ContentFolder::Path("nav"));
    NavBakeResult result;
    ASSERT_TRUE(NavBaker::BakeFile(scene, NavMeshFile::PathForScene(scene), NavSettings{}, result)) << result.error;
    // BakeFile was given a full path, but the bake records the scene relative to the content
    // folder, so the file doesn't depend on where that folder lies.
    EXPECT_EQ(result.data.scene, "scenes/Yard.json");
    World world;
    // Nothing here calls LoadMesh. The scene's file path, handed to CreateScene, is all there is
    // to find the bake by.
    world.SetActiveScene(&world.CreateScene("Yard", 3, scene));
    EXPECT_TRUE(Navigation::Get().FindPath({-5.f, 0.f, -4.f}, {-5.f, 0.f, 4.f}).complete())
        << Navigation::Get().ActiveError();
}
