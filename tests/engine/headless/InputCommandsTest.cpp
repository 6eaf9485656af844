// The scripted input commands (tap, joystick, drag, key, click) played through the host on a UI
// fixture scene, observed by what the controls and the input module really received.
#include <algorithm>

#include "HostFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyedClickable.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/VirtualJoystick.h"

namespace engine::test {
namespace {

// Remembers the joystick's direction each frame it is held.
class JoystickWatcher : public Component {
public:
    int heldFrames = 0;
    Vector2 last;
    void Update() override {
        const auto* joystick = GetComponent<VirtualJoystick>();
        if (joystick && joystick->isHeld()) {
            ++heldFrames;
            last = joystick->Direction();
        }
    }
};

class DragRecorder : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Vector2 total;
    int drags = 0, begins = 0, ends = 0;
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData& e) override {
        ++drags;
        total += e.delta;
    }
    void OnEndDrag(PointerEventData&) override { ++ends; }
};

class KeyedCounter : public Component, public KeyedClickable {
public:
    std::string key = "PLAY_GAME";
    int clicks = 0;
    const std::string& clickKey() const override { return key; }
    void ClickFromScript() override { ++clicks; }
};

class KeyWatcher : public Component {
public:
    int downFrames = 0, heldFrames = 0, upFrames = 0;
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape)) ++downFrames;
        if (Input::GetKey(KeyCode::Escape)) ++heldFrames;
        if (Input::GetKeyUp(KeyCode::Escape)) ++upFrames;
    }
};

class InputCommandsTest : public HostTest {
protected:
    void SetUp() override {
        HeadlessHost& host = MakeHost();
        ASSERT_TRUE(host.LoadScene("Ui"));
        joystick = &GameObject::Find("Joystick")->AddComponent<JoystickWatcher>();
        look = &GameObject::Find("LookZone")->AddComponent<DragRecorder>();
        GameObject& button = *GameObject::Find("PlayButton");
        keyed = &button.AddComponent<KeyedCounter>();
        button.GetComponent<Button>()->onClick.AddListener([this] { ++taps; });
        keys = &button.AddComponent<KeyWatcher>();
        host.Step(1);
    }

    ScriptResult Run(const char* script) { return host_->Run(script); }

    JoystickWatcher* joystick = nullptr;
    DragRecorder* look = nullptr;
    KeyedCounter* keyed = nullptr;
    KeyWatcher* keys = nullptr;
    int taps = 0;
};

TEST_F(InputCommandsTest, JoystickHoldsTheKnobForTheGivenTime) {
    const ScriptResult result = Run("joystick 1 0 0.5");
    ASSERT_TRUE(result.passed()) << result.message;
    EXPECT_NEAR(joystick->last.x, 1.f, 0.02f);
    EXPECT_NEAR(joystick->last.y, 0.f, 0.02f);
    EXPECT_NEAR(joystick->heldFrames, 30, 2);
    EXPECT_FALSE(
        GameObject::Find("Joystick")->GetComponent<VirtualJoystick>()->isHeld());  // lifted at the end

    ASSERT_TRUE(Run("joystick -0.5 0.5 0.1").passed());
    EXPECT_NEAR(joystick->last.x, -0.5f, 0.02f);
    EXPECT_NEAR(joystick->last.y, 0.5f, 0.02f);
}

// A test can look between the frames of a command under way.
TEST_F(InputCommandsTest, AStepwiseRunShowsTheJoystickHeldMidCommand) {
    const VirtualJoystick& stick = *GameObject::Find("Joystick")->GetComponent<VirtualJoystick>();
    ScriptRunner run(*host_, "frames 2\njoystick 0 1 0.25\nexpect frame 0");
    int heldFrames = 0, frames = 0;
    while (run.Advance()) {
        ++frames;
        if (stick.isHeld()) {
            ++heldFrames;
            EXPECT_EQ(run.currentLine(), 2);
        }
    }
    EXPECT_EQ(run.result().status, ScriptResult::Status::Failed);  // the last line is meant to fail
    EXPECT_EQ(run.result().line, 3);
    EXPECT_NEAR(heldFrames, 15, 2);
    EXPECT_EQ(frames, run.result().frames);
    EXPECT_GT(frames, 15);
}

TEST_F(InputCommandsTest, DragMovesAcrossTheLookZoneByThePixelsGiven) {
    const ScriptResult result = Run("drag 120 -60 0.5");
    ASSERT_TRUE(result.passed()) << result.message;
    EXPECT_EQ(look->begins, 1);
    EXPECT_EQ(look->ends, 1);
    EXPECT_GT(look->drags, 10);  // spread over the frames, not one jump
    // The drag starts past the threshold, so the handler sees all but the first few pixels.
    EXPECT_NEAR(look->total.x, 120.f, 15.f);
    EXPECT_NEAR(look->total.y, -60.f, 10.f);
    EXPECT_GT(look->total.x, 0.f);
    EXPECT_LT(look->total.y, 0.f);
    EXPECT_EQ(taps, 0);
}

TEST_F(InputCommandsTest, TapPressesWhatIsUnderThePoint) {
    ASSERT_TRUE(Run("tap 0.25 0.75").passed());
    EXPECT_EQ(taps, 1);
    ASSERT_TRUE(Run("tap 0.9 0.1").passed());  // somewhere else: the button is not pressed
    EXPECT_EQ(taps, 1);
}

TEST_F(InputCommandsTest, ClickFindsTheKeyedControl) {
    ASSERT_TRUE(Run("click PLAY_GAME\nclick play_game").passed());
    EXPECT_EQ(keyed->clicks, 2);
    const ScriptResult missing = Run("click OPEN_SETTINGS");
    EXPECT_EQ(missing.status, ScriptResult::Status::Failed);
    EXPECT_NE(missing.message.find("no active button with key 'OPEN_SETTINGS'"), std::string::npos)
        << missing.message;
}

TEST_F(InputCommandsTest, KeyIsDownForOneFrameThenUp) {
    ASSERT_TRUE(Run("key Escape\nframes 2").passed());
    EXPECT_EQ(keys->downFrames, 1);
    EXPECT_EQ(keys->heldFrames, 1);
    EXPECT_EQ(keys->upFrames, 1);
}

}  // namespace
}  // namespace engine::test
