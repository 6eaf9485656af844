// What the windowed front ends make of their options and of the platform's key codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop/SdlKeys.h"
#include "app/desktop/SdlWindowEvents.h"
#include "app/host/FrontEndOptions.h"
#include "app/web/WebKeys.h"
#include "engine/platform/Application.h"

using engine::KeyCode;
using frontend::FrontEndOptions;

namespace {

// Parse reports through its return value: an empty string means every word was accepted, otherwise
// it is the problem to show. The words start at the first option, without the program's name.
TEST(FrontEndOptionsTest, ReadsEveryOptionAndNamesWhatIsWrong) {
    FrontEndOptions options;
    ASSERT_EQ(options.Parse({"--scene", "render_test", "--size", "1920x1080", "--fullscreen", "--frames", "30",
                             "--screenshot", "/tmp/a.png", "--seed", "42", "--prefs", "/tmp/p", "--script", "s.txt",
                             "--content", "/c", "--quality", "1"}),
              "");
    EXPECT_EQ(options.scene, "render_test");
    EXPECT_EQ(options.width, 1920);
    EXPECT_EQ(options.height, 1080);
    EXPECT_TRUE(options.fullscreen);
    EXPECT_EQ(options.frames, 30);
    EXPECT_EQ(options.screenshot, "/tmp/a.png");
    // A separate flag records that a seed was given, which the number alone could not tell if it
    // equalled the default.
    EXPECT_TRUE(options.seedGiven);
    EXPECT_EQ(options.seed, 42u);
    EXPECT_EQ(options.prefs, "/tmp/p");
    EXPECT_EQ(options.script, "s.txt");
    EXPECT_EQ(options.content, "/c");
    EXPECT_EQ(options.quality, 1);

    struct Case {
        std::vector<std::string> words;
        std::string problem;
    };
    // A size needs two numbers above zero: "1920" has no second one, and "0x720" has a width of 0.
    // A value option at the end of the words is reported as lacking its value. --help comes back
    // through the same string as the errors, so a caller has to tell "help" apart from a real
    // problem.
    for (const Case& c : std::vector<Case>{{{"--size", "1920"}, "bad value '1920' for --size"},
                                           {{"--size", "0x720"}, "bad value '0x720' for --size"},
                                           {{"--frames", "0"}, "bad value '0' for --frames"},
                                           {{"--frames", "-3"}, "bad value '-3' for --frames"},
                                           {{"--seed", "abc"}, "bad value 'abc' for --seed"},
                                           {{"--quality", "high"}, "bad value 'high' for --quality"},
                                           {{"--scene"}, "option --scene needs a value"},
                                           {{"--windowed"}, "unknown option --windowed"},
                                           {{"--help"}, "help"}}) {
        // New options for each case keep values from an earlier parse out of the next one.
        FrontEndOptions fresh;
        EXPECT_EQ(fresh.Parse(c.words), c.problem) << c.words[0];
    }
}

TEST(FrontEndKeysTest, DesktopScancodesAndBrowserCodesReachTheSameKeys) {
    struct Case {
        SDL_Scancode scancode;
        const char* domCode;
        KeyCode key;
    };
    // The rows take the ends of each run of keys, where arithmetic on codes goes wrong first. SDL
    // places the digit 0 after 9, not before 1, so 0 needs its own row beside 1 and 9.
    for (const Case& c : {Case{SDL_SCANCODE_W, "KeyW", KeyCode::W}, Case{SDL_SCANCODE_A, "KeyA", KeyCode::A},
                          Case{SDL_SCANCODE_Z, "KeyZ", KeyCode::Z}, Case{SDL_SCANCODE_0, "Digit0", KeyCode::Alpha0},
                          Case{SDL_SCANCODE_1, "Digit1", KeyCode::Alpha1}, Case{SDL_SCANCODE_9, "Digit9", KeyCode::Alpha9},
                          Case{SDL_SCANCODE_F1, "F1", KeyCode::F1}, Case{SDL_SCANCODE_F12, "F12", KeyCode::F12},
                          Case{SDL_SCANCODE_UP, "ArrowUp", KeyCode::UpArrow}, Case{SDL_SCANCODE_ESCAPE, "Escape", KeyCode::Escape},
                          Case{SDL_SCANCODE_SPACE, "Space", KeyCode::Space}, Case{SDL_SCANCODE_RETURN, "Enter", KeyCode::Return},
                          Case{SDL_SCANCODE_LSHIFT, "ShiftLeft", KeyCode::LeftShift},
                          Case{SDL_SCANCODE_RCTRL, "ControlRight", KeyCode::RightControl},
                          Case{SDL_SCANCODE_APOSTROPHE, "Quote", KeyCode::Quote},
                          Case{SDL_SCANCODE_GRAVE, "Backquote", KeyCode::BackQuote}}) {
        EXPECT_EQ(desktop::KeyFromScancode(c.scancode), c.key) << c.domCode;
        EXPECT_EQ(web::KeyFromDomCode(c.domCode), c.key) << c.domCode;
    }
    // These are near misses of the accepted patterns: a prefix with nothing after it, a lower-case
    // letter, and F0 and F13 on either side of F1 to F12. MetaLeft and NumpadAdd are real browser
    // codes that map to no engine key.
    for (const char* unknown : {"", "Key", "Keya", "F13", "F0", "Digit", "MetaLeft", "NumpadAdd"})
        EXPECT_EQ(web::KeyFromDomCode(unknown), KeyCode::None) << unknown;
    // The desktop's counterpart of MetaLeft gives None as well, so both front ends agree on it.
    EXPECT_EQ(desktop::KeyFromScancode(SDL_SCANCODE_LGUI), KeyCode::None);
}

// A window that loses the keyboard focus, is minimised and comes back: the engine hears focus and pause
// as a phone's game hears its app going to the background.
TEST(FrontEndWindowTest, FocusAndMinimisingReachTheApplication) {
    struct Step {
        Uint8 event;
        bool focused, paused;
    };
    // The steps build on each other, each row giving the state after its event. Minimising clears
    // the focus and pauses at once, but restoring only ends the pause: the focus stays false until
    // its own event arrives. A move changes nothing, so the last row repeats the one before it.
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, false, false},   {SDL_WINDOWEVENT_FOCUS_GAINED, true, false},
        {SDL_WINDOWEVENT_MINIMIZED, false, true},     {SDL_WINDOWEVENT_RESTORED, false, false},
        {SDL_WINDOWEVENT_FOCUS_GAINED, true, false},  {SDL_WINDOWEVENT_HIDDEN, false, true},
        {SDL_WINDOWEVENT_SHOWN, false, false},        {SDL_WINDOWEVENT_MOVED, false, false},
    };
    // Focus and pause are static state shared by the whole process, so the test sets its own
    // starting point.
    engine::Application::SetFocused(true);
    engine::Application::SetPaused(false);
    for (const Step& step : steps) {
        desktop::ReportWindowEvent(step.event);
        // The cast makes a failure print the event's number, since a Uint8 would be streamed as a
        // character.
        EXPECT_EQ(engine::Application::isFocused(), step.focused) << int(step.event);
        EXPECT_EQ(engine::Application::isPaused(), step.paused) << int(step.event);
    }
    // The last step leaves the focus lost, so it is given back for the tests that follow; the
    // pause has already ended.
    engine::Application::SetFocused(true);
}

}  // namespace
