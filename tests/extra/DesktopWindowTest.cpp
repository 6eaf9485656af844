// The desktop front end in a virtual X display (Xvfb, Mesa llvmpipe): it opens the render test
// scene, draws it with the GL backend and saves the last frame, which must show the room, the fog
// down its length, the HUD button and its text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/render/RgbaImage.h"

using engine::Color;
using engine::RgbaImage;

namespace {

namespace fs = std::filesystem;

// The fog colour and button colour of content/scenes/render_test.json, in 8-bit channels.
constexpr int kFog[3] = {74, 87, 105};
constexpr int kButton[3] = {219, 140, 41};

struct Rgb {
    int r, g, b;
};

Rgb At(const RgbaImage& image, int x, int y) {
    const Color c = image.PixelAt(x, y);
    return {static_cast<int>(c.r * 255.f + 0.5f), static_cast<int>(c.g * 255.f + 0.5f), static_cast<int>(c.b * 255.f + 0.5f)};
}

int Distance(Rgb a, const int b[3]) { return std::abs(a.r - b[0]) + std::abs(a.g - b[1]) + std::abs(a.b - b[2]); }
int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* binary = std::getenv("MORLATCH_DESKTOP_BIN");
        ASSERT_TRUE(binary && fs::exists(binary)) << "MORLATCH_DESKTOP_BIN must name the morlatch program";
        binary_ = binary;
        ASSERT_EQ(std::system("command -v xvfb-run >/dev/null 2>&1"), 0) << "xvfb-run is missing: run scripts/setup";
        folder_ = fs::temp_directory_path() / ("morlatch-desktop-test-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // Runs morlatch on the render test scene at 1280 x 720 and reads its screenshot.
    RgbaImage Run(const std::string& name, const std::string& extra, const std::string& environment = "") {
        const fs::path shot = folder_ / (name + ".png");
        const fs::path log = folder_ / (name + ".log");
        const std::string command = environment + "ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 1280x720x24' '" + binary_ +
                                    "' --scene render_test --size 1280x720 --seed 1 --prefs '" + (folder_ / "prefs").string() +
                                    "' --screenshot '" + shot.string() + "' " + extra + " >'" + log.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(output.find("[E]"), std::string::npos) << output;
        RgbaImage image;
        EXPECT_TRUE(RgbaImage::ReadPng(shot.string(), image)) << output;
        return image;
    }

    std::string binary_;
    fs::path folder_;
};

TEST_F(DesktopWindowTest, RenderTestSceneShowsRoomFogAndHud) {
    const RgbaImage image = Run("still", "--frames 10");
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);

    // Not blank: a lit, textured room has many colours.
    std::set<int> colours;
    for (int y = 0; y < image.height; y += 4)
        for (int x = 0; x < image.width; x += 4) {
            const Rgb p = At(image, x, y);
            colours.insert((p.r << 16) | (p.g << 8) | p.b);
        }
    EXPECT_GT(colours.size(), 500u);

    // The far end of the room, 38 m away, is past the fog's end: pure fog colour.
    for (const auto& [x, y] : {std::pair{640, 320}, std::pair{600, 300}, std::pair{680, 340}})
        EXPECT_LE(Distance(At(image, x, y), kFog), 9) << x << "," << y;
    // Near surfaces are not fogged.
    EXPECT_GT(Distance(At(image, 640, 700), kFog), 60);

    // The button (bottom right, 260 x 90 from 40 px off the corner) is its own colour, unlike
    // the floor just beside it, and carries dark label text.
    const Rgb inside = At(image, 1000, 635), beside = At(image, 950, 635);
    EXPECT_LE(Distance(inside, kButton), 12);
    EXPECT_GT(Distance(inside, beside), 60);
    int dark = 0;
    for (int y = 610; y < 660; ++y)
        for (int x = 1030; x < 1190; ++x) dark += Distance(At(image, x, y), Rgb{0, 0, 0}) < 150;
    EXPECT_GT(dark, 200) << "no label text on the button";
    int white = 0;  // the title's text, top left
    for (int y = 25; y < 65; ++y)
        for (int x = 30; x < 540; ++x) white += Distance(At(image, x, y), Rgb{255, 255, 255}) < 60;
    EXPECT_GT(white, 500) << "no title text";
}

// The desktop's defaults reach the engine: keyboard and mouse are the default input, the locale names
// the system language, and the window's name is the build's product name.
TEST_F(DesktopWindowTest, DefaultInputIsKeyboardAndMouseAndTheLocaleNamesTheLanguage) {
    const fs::path script = folder_ / "defaults.txt";
    std::ofstream(script) << "expect touchIsDefault false\nexpect systemLanguage German\nexpect appPaused false\n";
    Run("defaults", "--script '" + script.string() + "'", "LC_ALL= LC_MESSAGES= LANG=de_DE.UTF-8 ");
}

TEST_F(DesktopWindowTest, DragOverTheLookAreaTurnsTheView) {
    const fs::path script = folder_ / "look.txt";
    std::ofstream(script) << "wait 0.2\ndrag 400 0 0.5\nwait 0.2\n";
    const RgbaImage still = Run("before", "--frames 10");
    const RgbaImage turned = Run("after", "--script '" + script.string() + "'");
    ASSERT_EQ(still.width, turned.width);
    int changed = 0;
    for (int y = 120; y < 560; y += 8)  // the 3D view, away from the HUD
        for (int x = 0; x < 1280; x += 8) changed += Distance(At(still, x, y), At(turned, x, y)) > 30;
    EXPECT_GT(changed, 1000) << "the view did not turn";
}

}  // namespace
