// mapview on a small fixture map: the PNG has the asked size and shows each thing in its own colour at
// the place the scene puts it; bad input fails with a message and writes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/RgbaImage.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::RgbaImage;

// Runs the program as a separate process and judges it by its exit code and the files it leaves.
// Run needs the paths that SetUp fills in.
class MapViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* binary = std::getenv("MORLATCH_MAPVIEW_BIN");
        // The null test comes first because a path cannot be built from a null pointer. A fatal
        // failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(binary && fs::exists(binary)) << "MORLATCH_MAPVIEW_BIN must name the mapview program";
        binary_ = binary;
        // The process id keeps test processes that run side by side out of each other's folder.
        folder_ = fs::temp_directory_path() / ("morlatch-mapview-test-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        fixture_ = std::string(MORLATCH_SOURCE_DIR) + "/tests/fixtures/mapview/small_map.json";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    int Run(const std::string& args) {
        // The shell splits this line, so callers put their own quotes around paths in `args`. The
        // log is overwritten by each run and takes both output streams.
        const std::string command = "'" + binary_ + "' " + args + " >'" + (folder_ / "log.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        // A run that did not exit normally gives -1, which matches none of the codes the tests
        // expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string binary_, fixture_;
    fs::path folder_;
};

// 400 px over the world square -5..5 (x, z): 40 px a metre, z up.
struct Probe {
    const char* what;
    float x, z;
    Color expected;  // the channel that must dominate, as a rough colour
};

TEST_F(MapViewTest, DrawsEachKindWhereTheSceneHasIt) {
    const fs::path out = folder_ / "plan.png";
    ASSERT_EQ(Run("'" + fixture_ + "' '" + out.string() + "' --size 400 --area -5 -5 5 5"), 0);
    RgbaImage image;
    ASSERT_TRUE(RgbaImage::ReadPng(out.string(), image));
    ASSERT_EQ(image.width, 400);
    ASSERT_EQ(image.height, 400);
    // World to pixel, with the row flipped because image rows grow downwards: (2, 3) gives column
    // 7 * 40 = 280 and row 2 * 40 = 80. A coordinate of x = 5 would give column 400, one past the
    // last.
    auto at = [&](float x, float z) { return image.PixelAt(static_cast<int>((x + 5.f) * 40.f), static_cast<int>((5.f - z) * 40.f)); };
    const Color background = at(0.f, 4.5f);
    EXPECT_LT(background.r + background.g + background.b, 0.5f) << "open ground is dark";

    const Color wall = at(2.f, 3.f);
    EXPECT_GT(wall.r, 0.5f) << "the wall's footprint is a light solid";
    EXPECT_NEAR(wall.r, wall.b, 0.15f);
    const Color wallEdge = at(2.f, 3.4f);  // beyond its 0.4 m depth
    EXPECT_LT(wallEdge.r, 0.3f);

    const Color zone = at(2.4f, -1.7f);
    // The tint is measured against the pixel's own red and the open ground, so the shade may
    // change as long as blue still leads.
    EXPECT_GT(zone.b, zone.r + 0.05f) << "inside the patrol zone is tinted blue";
    EXPECT_GT(zone.b, background.b);
    const Color waypoint = at(3.6f, -1.f);
    EXPECT_GT(waypoint.b, 0.8f);
    EXPECT_GT(waypoint.g, 0.5f);

    const Color hiding = at(-1.f, 3.f);
    EXPECT_GT(hiding.g, hiding.r + 0.05f) << "the hiding place is tinted green";
    EXPECT_GT(hiding.g, background.g);
}

TEST_F(MapViewTest, FitsTheWholeSceneWhenNoAreaIsGiven) {
    const fs::path out = folder_ / "fit.png";
    ASSERT_EQ(Run("'" + fixture_ + "' '" + out.string() + "' --size 256"), 0);
    RgbaImage image;
    ASSERT_TRUE(RgbaImage::ReadPng(out.string(), image));
    EXPECT_EQ(image.width, 256);
    // Counts pixels by the same red threshold the wall passes above; 100 of 65536 is enough to
    // rule out an empty picture.
    int lit = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) lit += image.PixelAt(x, y).r > 0.5f;
    EXPECT_GT(lit, 100) << "not blank";
}

TEST_F(MapViewTest, BadInputFailsAndWritesNothing) {
    // Exit code 1 stands for a scene that cannot be found, 2 for arguments that are refused: a
    // size too small, area corners in the wrong order, no output path.
    const struct {
        const char* args;
        int exitCode;
    } cases[] = {
        {"no_such_scene_anywhere OUT", 1},
        {"FIXTURE OUT --size 10", 2},
        {"FIXTURE OUT --area 5 5 -5 -5", 2},
        {"FIXTURE", 2},
    };
    for (const auto& c : cases) {
        std::string args = c.args;
        const fs::path out = folder_ / "bad.png";
        // Swaps the placeholder words, 7 and 3 letters long, for quoted paths; a case without one
        // of them is left as it is.
        if (auto p = args.find("FIXTURE"); p != std::string::npos) args.replace(p, 7, "'" + fixture_ + "'");
        if (auto p = args.find("OUT"); p != std::string::npos) args.replace(p, 3, "'" + out.string() + "'");
        EXPECT_EQ(Run(args), c.exitCode) << c.args;
        // The cases share one output path, so a file left by one would also fail those after it.
        EXPECT_FALSE(fs::exists(out)) << c.args;
    }
}

}  // namespace
