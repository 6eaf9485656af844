// The scripted input commands (tap, joystick, drag, key, click, press-key) and the application events
// played through the host on a UI fixture scene, observed by what the controls, the input module and
// the components really received.
#include <algorithm>
#include <cstdio>
#include <functional>

#include "HostFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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

TEST_F(InputCommandsTest, ClickTapsTheKeyedControlAtItsCentre) {
    ASSERT_TRUE(Run("click PLAY_GAME\nclick play_game").passed());
    EXPECT_EQ(taps, 2);           // the button's own pointer click, through the event system
    EXPECT_EQ(keyed->clicks, 0);  // not its script handler
    const ScriptResult missing = Run("click OPEN_SETTINGS");
    EXPECT_EQ(missing.status, ScriptResult::Status::Failed);
    EXPECT_NE(missing.message.find("no active button with key 'OPEN_SETTINGS'"), std::string::npos)
        << missing.message;

    // The button is 200 x 100 canvas units centred on (0.25, 0.75) of the screen; the canvas lays out
    // 1920 x 1080 units on the 1280 x 720 screen, so it is 133.3 x 66.7 pixels.
    float x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(host_->Probe("screenRect.PLAY_GAME").c_str(), "%f %f %f %f", &x, &y, &w, &h), 4)
        << host_->Probe("screenRect.PLAY_GAME");
    const float width = 200.f / 1920.f, height = 100.f / 1080.f;
    EXPECT_NEAR(x, 0.25f - width / 2, 1e-4f);
    EXPECT_NEAR(y, 0.75f - height / 2, 1e-4f);
    EXPECT_NEAR(w, width, 1e-4f);
    EXPECT_NEAR(h, height, 1e-4f);
    // The point click presses is the one tap takes.
    ASSERT_TRUE(Run("tap 0.25 0.75").passed());
    EXPECT_EQ(taps, 3);
}

// An element over the whole screen, on a canvas of its own drawn above the others, that takes presses.
GameObject& Overlay(const char* name, int sortOrder) {
    GameObject& canvas = GameObject::Create(std::string(name) + "Canvas");
    RectTransform::Of(canvas);
    canvas.AddComponent<Canvas>().sortOrder = sortOrder;
    GameObject& zone = GameObject::Create(name, &canvas.transform());
    RectTransform& rect = RectTransform::Of(zone);
    rect.anchorMin = {0.f, 0.f};
    rect.anchorMax = {1.f, 1.f};
    rect.sizeDelta = {0.f, 0.f};
    zone.AddComponent<Image>().color = Color::clear();
    zone.AddComponent<DragRecorder>();
    return zone;
}

TEST_F(InputCommandsTest, ClickRefusesAControlThePlayerCouldNotPress) {
    struct Case {
        const char* what;
        std::function<void(GameObject& button)> change;
        const char* message;
    };
    const Case cases[] = {
        {"covered by a look zone drawn above",
         [](GameObject&) { Overlay("LookOverlay", 10); },
         "click PLAY_GAME: click: the button with key 'PLAY_GAME' 'PlayButton' (canvas 'Canvas', sort order 0) is "
         "covered at its centre (0.250, 0.750) by 'LookOverlay' (canvas 'LookOverlayCanvas', sort order 10), which "
         "would take the press"},
        {"hidden", [](GameObject& button) { button.SetActive(false); },
         "the button with key 'PLAY_GAME' is hidden ('PlayButton' is not active in the hierarchy)"},
        {"not interactable", [](GameObject& button) { button.GetComponent<Button>()->interactable = false; },
         "the button with key 'PLAY_GAME' is not interactable"},
        {"off the screen",
         [](GameObject& button) { RectTransform::Of(button).anchoredPosition = {2000.f, 0.f}; },
         "the button with key 'PLAY_GAME' lies off the screen"},
        {"drawing no raycast target", [](GameObject& button) { button.GetComponent<Image>()->raycastTarget = false; },
         "nothing takes a press at the centre (0.250, 0.750) of the button with key 'PLAY_GAME'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        GameObject& button = *GameObject::Find("PlayButton");
        c.change(button);
        host_->Step(1);
        const ScriptResult result = Run("frames 1\nclick PLAY_GAME\nframes 1");
        EXPECT_EQ(result.status, ScriptResult::Status::Failed);
        EXPECT_EQ(result.line, 2);
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
        EXPECT_EQ(taps, 0);
        EXPECT_EQ(keyed->clicks, 0);
        taps = 0;
    }
}

// press-key reaches the handler past whatever covers the control, but not past its own rules.
TEST_F(InputCommandsTest, PressKeyCallsTheHandlerDirectly) {
    Overlay("LookOverlay", 10);
    host_->Step(1);
    ASSERT_TRUE(Run("press-key play_game").passed());
    EXPECT_EQ(keyed->clicks, 1);
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(Run("click PLAY_GAME").passed());

    GameObject::Find("PlayButton")->GetComponent<Button>()->interactable = false;
    const ScriptResult refused = Run("press-key PLAY_GAME");
    EXPECT_NE(refused.message.find("press-key: the button with key 'PLAY_GAME' is not interactable"),
              std::string::npos)
        << refused.message;
    GameObject::Find("PlayButton")->SetActive(false);
    EXPECT_NE(Run("press-key PLAY_GAME").message.find("no active button with key 'PLAY_GAME'"), std::string::npos);
    EXPECT_EQ(keyed->clicks, 1);
}

// The background reports of the front ends, played by a script: every active component hears each change once.
TEST_F(InputCommandsTest, FocusAndPauseReachTheComponents) {
    struct Heard : Component {
        std::vector<std::string> events;
        void OnApplicationFocus(bool focused) override { events.push_back(focused ? "focus" : "blur"); }
        void OnApplicationPause(bool paused) override { events.push_back(paused ? "pause" : "resume"); }
    };
    Heard& heard = GameObject::Find("Canvas")->AddComponent<Heard>();
    ASSERT_TRUE(Run("app-focus false\napp-pause true\nframes 2\napp-pause true\napp-pause false\napp-focus true")
                    .passed());
    EXPECT_EQ(heard.events, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

TEST_F(InputCommandsTest, TheHostTellsTheSystemLanguageAndDefaultInput) {
    struct Case {
        std::vector<std::string> locales;
        bool touch;
        const char* language;
    };
    const Case cases[] = {
        {{}, true, "English"},
        {{"es_ES.UTF-8"}, false, "Spanish"},
        {{"ja", "pt-BR", "fr"}, true, "Portuguese"},  // the first that names one of the languages
        {{"ja_JP", "C"}, true, "English"},
    };
    for (const Case& c : cases) {
        HeadlessOptions options;
        options.systemLocales = c.locales;
        options.touchIsDefault = c.touch;
        MakeHost(options);
        EXPECT_EQ(Application::systemLanguage(), c.language);
        EXPECT_EQ(Application::touchIsDefault(), c.touch);
        EXPECT_EQ(Application::productName(), MORLATCH_PRODUCT_NAME);  // the build's names
        EXPECT_EQ(Application::dataFolderName(), MORLATCH_DATA_FOLDER);
    }
}

TEST_F(InputCommandsTest, KeyIsDownForOneFrameThenUp) {
    ASSERT_TRUE(Run("key Escape\nframes 2").passed());
    EXPECT_EQ(keys->downFrames, 1);
    EXPECT_EQ(keys->heldFrames, 1);
    EXPECT_EQ(keys->upFrames, 1);
}

}  // namespace
}  // namespace engine::test
