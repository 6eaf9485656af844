// The virtual pad of scenario scripts and what the host's pad controls do with it, on the UI fixture
// scene: a button press reaches a HUD button by its key only while a player could tap it, A falls back
// to the focused button, Start is the pause key, and malformed pad lines are usage errors.
#include <string>

#include "HostFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyedClickable.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {
namespace {

class PadKeyed : public Component, public KeyedClickable {
public:
    std::string key = "hide_clickbutton";
    int clicks = 0;
    const std::string& clickKey() const override { return key; }
    void ClickFromScript() override { ++clicks; }
};

class EscapeCounter : public Component {
public:
    int downs = 0;
    void Update() override { downs += Input::GetKeyDown(KeyCode::Escape) ? 1 : 0; }
};

class GamepadCommandsTest : public HostTest {
protected:
    void SetUp() override {
        HeadlessHost& host = MakeHost();
        ASSERT_TRUE(host.LoadScene("Ui"));
        GameObject& button = *GameObject::Find("PlayButton");
        keyed = &button.AddComponent<PadKeyed>();
        escapes = &button.AddComponent<EscapeCounter>();
        button.GetComponent<Button>()->onClick.AddListener([this] { ++taps; });
        host.Step(1);
    }
    ScriptResult Run(const char* script) { return host_->Run(script); }

    PadKeyed* keyed = nullptr;
    EscapeCounter* escapes = nullptr;
    int taps = 0;
};

TEST_F(GamepadCommandsTest, AButtonPressesTheHudButtonOfItsAction) {
    const ScriptResult result = Run("expect gamepads 0\npad-button X\nexpect gamepads 1\npad-button Y");
    ASSERT_TRUE(result.passed()) << result.message;
    EXPECT_EQ(keyed->clicks, 1);  // X hides; Y (drop) has no button here
    EXPECT_EQ(taps, 0);           // the key's own path, not a second tap
}

TEST_F(GamepadCommandsTest, ACoveredOrHiddenHudButtonIsNotPressed) {
    GameObject& canvas = GameObject::Create("VeilCanvas");
    RectTransform::Of(canvas);
    canvas.AddComponent<Canvas>().sortOrder = 10;
    GameObject& veil = GameObject::Create("Veil", &canvas.transform());
    RectTransform& rect = RectTransform::Of(veil);
    rect.anchorMin = {0.f, 0.f};
    rect.anchorMax = {1.f, 1.f};
    rect.sizeDelta = {0.f, 0.f};
    veil.AddComponent<Image>();
    ASSERT_TRUE(Run("pad-button X").passed());
    EXPECT_EQ(keyed->clicks, 0);
    veil.SetActive(false);
    GameObject::Find("PlayButton")->SetActive(false);
    ASSERT_TRUE(Run("pad-button X").passed());
    EXPECT_EQ(keyed->clicks, 0);
}

// With no interaction on offer, the first A shows where the focus is and the second presses it.
TEST_F(GamepadCommandsTest, AWithoutAnActionPressesTheFocusedButton) {
    ASSERT_TRUE(Run("expect uiFocus none\npad-button A\nexpect uiFocus hide_clickbutton").passed());
    EXPECT_EQ(taps, 0);
    ASSERT_TRUE(Run("pad-button A").passed());
    EXPECT_EQ(taps, 1);
}

TEST_F(GamepadCommandsTest, StartIsThePauseKey) {
    ASSERT_TRUE(Run("pad-button Start\nframes 1").passed());
    EXPECT_EQ(escapes->downs, 1);
}

TEST_F(GamepadCommandsTest, PullingThePadOutMidHoldReleasesIt) {
    ScriptRunner run(*host_, "pad-stick left 1 0 1");
    ASSERT_TRUE(run.Advance());
    ASSERT_TRUE(run.Advance());
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 1.f);
    Input::FeedGamepadConnection(1000, false);  // the script's pad
    host_->Step(1);
    EXPECT_EQ(Input::gamepadCount(), 0);
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.f);
}

TEST_F(GamepadCommandsTest, MalformedPadLinesAreUsageErrors) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"pad-stick middle 0 1 1", "usage: pad-stick left|right X Y SECONDS"},
        {"pad-stick left 0 1.5 1", "usage: pad-stick left|right X Y SECONDS"},
        {"pad-stick left 0 1", "usage: pad-stick left|right X Y SECONDS"},
        {"pad-button Triangle", "unknown button 'Triangle' (buttons: A, B, X, Y, Back"},
        {"pad-button A -1", "usage: pad-button NAME [SECONDS]"},
        {"pad-connect maybe", "usage: pad-connect true|false"},
    };
    for (const Case& c : cases) {
        const ScriptResult result = Run(c.line);
        EXPECT_EQ(result.status, ScriptResult::Status::Invalid) << c.line;
        EXPECT_NE(result.message.find(c.message), std::string::npos) << c.line << ": " << result.message;
    }
    EXPECT_EQ(Input::gamepadCount(), 0);  // nothing ran
}

}  // namespace
}  // namespace engine::test
