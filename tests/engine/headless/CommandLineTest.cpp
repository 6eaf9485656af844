// morlatch-headless's options: every value out of its range is a usage error naming the option, before
// anything runs (a step of 1e-30 s would otherwise hang the run, a screen of 0 pixels divide by zero).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless/HeadlessCommandLine.h"

namespace engine::test {
namespace {

TEST(HeadlessCommandLineTest, ReadsTheOptions) {
    HeadlessCommandLine line;
    // The seed is the largest 64-bit unsigned value, so parsing it through a signed or floating
    // type would fail or change it.
    ASSERT_EQ(line.Parse({"--seed", "18446744073709551615", "--dt", "0.02", "--seconds", "2.5", "--scene", "MENU",
                          "--screen", "800x600", "--locale", "ja_JP,es_ES.UTF-8", "--desktop-input", "--log-level",
                          "warning"}),
              "");
    EXPECT_EQ(line.host.seed, 18446744073709551615u);
    EXPECT_FLOAT_EQ(line.host.deltaTime, 0.02f);
    // 2.5 s / 0.02 s = 125 frames. Neither step has an exact binary form, so the division must not
    // gain or lose a frame through rounding.
    EXPECT_EQ(line.RunFrames(), 125);
    EXPECT_EQ(line.sceneName, "MENU");
    EXPECT_EQ(line.host.screenWidth, 800);
    EXPECT_EQ(line.host.screenHeight, 600);
    EXPECT_EQ(line.host.systemLocales, (std::vector<std::string>{"ja_JP", "es_ES.UTF-8"}));
    EXPECT_FALSE(line.host.touchIsDefault);
    EXPECT_EQ(line.host.printLevel, LogLevel::Warning);

    // The longest run the bounds allow is a number of frames, not a hang.
    HeadlessCommandLine longest;
    ASSERT_EQ(longest.Parse({"--dt", "0.001", "--seconds", "3600"}), "");
    // 3600 s / 0.001 s combines the longest time with the shortest step. The result is above the
    // 216000 that --frames accepts, as that limit applies to the option alone.
    EXPECT_EQ(longest.RunFrames(), 3600000);
    // Touch is the default; the --desktop-input option above is what turned it off.
    EXPECT_TRUE(HeadlessCommandLine().host.touchIsDefault);
}

TEST(HeadlessCommandLineTest, ValuesOutOfRangeAreUsageErrors) {
    struct Case {
        std::vector<std::string> words;
        // The beginning of the expected message, so a case may leave out the explanation in
        // brackets.
        const char* problem;
    };
    // Some values are refused for their form, not their size: 1e3 is 1000 and 0x1p-4 is 0.0625,
    // both within range, but only plain decimals are accepted. For --screen, 0x720 reads as width
    // 0 and height 720. The long seed is above the 64-bit maximum.
    const Case cases[] = {
        {{"--dt", "1e-30"}, "bad value '1e-30' for --dt (a step from 0.001 to 0.333333 s)"},
        {{"--dt", "0.0005"}, "bad value '0.0005' for --dt"},
        {{"--dt", "0.5"}, "bad value '0.5' for --dt"},
        {{"--dt", "0"}, "bad value '0' for --dt"},
        {{"--dt", "0x1p-4"}, "bad value '0x1p-4' for --dt"},
        {{"--seconds", "3601"}, "bad value '3601' for --seconds (0 to 3600 s)"},
        {{"--seconds", "-1"}, "bad value '-1' for --seconds"},
        {{"--seconds", "1e3"}, "bad value '1e3' for --seconds"},
        {{"--frames", "216001"}, "bad value '216001' for --frames (0 to 216000)"},
        {{"--frames", "0x10"}, "bad value '0x10' for --frames"},
        {{"--frames", "2.5"}, "bad value '2.5' for --frames"},
        {{"--start-scene", "-2"}, "bad value '-2' for --start-scene"},
        {{"--screen", "0x720"}, "bad value '0x720' for --screen"},
        {{"--screen", "20000x10"}, "bad value '20000x10' for --screen"},
        {{"--screen", "1280"}, "bad value '1280' for --screen"},
        {{"--seed", "-1"}, "bad value '-1' for --seed"},
        {{"--seed", "99999999999999999999"}, "bad value '99999999999999999999' for --seed"},
        {{"--log-level", "loud"}, "bad value 'loud' for --log-level"},
        {{"--dt"}, "option --dt needs a value"},
        {{"--speed", "2"}, "unknown option --speed"},
    };
    for (const Case& c : cases) {
        // A new object for each case, so no value parsed earlier can affect the next one.
        HeadlessCommandLine line;
        const std::string problem = line.Parse(c.words);
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for a prefix. An empty problem, meaning the line was accepted, fails it too.
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.words[0] << ": " << problem;
    }
}

}  // namespace
}  // namespace engine::test
