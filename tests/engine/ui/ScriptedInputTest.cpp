#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ScenarioCommands.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/KeyedClickable.h"
#include "engine/ui/ScriptedInput.h"
#include "engine/ui/VirtualJoystick.h"
#include "UiFixture.h"

namespace engine::test {
namespace {

// A HUD button that scripts press by key, as the game's buttons do.
class KeyedButton : public Component, public KeyedClickable {
public:
    std::string key;
    const std::string& clickKey() const override { return key; }
    void ClickFromScript() override { GetComponent<Button>()->Press(); }
};

struct CommandRun {
    bool built = false;
    CommandStatus status = CommandStatus::Failed;
    std::string error;
    int frames = 0;
};

// A HUD like the game's on a 1920 x 1080 screen: a transparent look zone over the whole screen
// behind everything, a joystick bottom-left and a pause button top-right.
class ScriptedInputTest : public UiFixture {
protected:
    void SetUp() override {
        ScenarioCommands::Clear();
        ScriptedInput::RegisterCommands();
        canvas = &MakeCanvas("hud");
        Image& lookArea = ImageElement("look", *canvas, {0.f, 0.f, 1920.f, 1080.f});
        lookArea.color = Color::clear();
        look = &lookArea.gameObject().AddComponent<PointerRecorder>();
        Image& pad = ImageElement("joystick", *canvas, {100.f, 100.f, 300.f, 300.f});
        joystick = &pad.gameObject().AddComponent<VirtualJoystick>();
        GameObject& knobObject = GameObject::Create("knob", &pad.transform());
        joystick->knob = &RectTransform::Of(knobObject);
        knobObject.AddComponent<Image>();
        Image& pauseImage = ImageElement("pause", *canvas, {1720.f, 880.f, 200.f, 200.f});
        pause = &pauseImage.gameObject().AddComponent<Button>();
        pause->onClick.AddListener([this] { ++pauses; });
        pauseImage.gameObject().AddComponent<KeyedButton>().key = "PAUSE";
        Frame();
    }
    void TearDown() override { ScenarioCommands::Clear(); }

    // Plays one script line the way the headless host does: tick, and while the command is
    // running let one frame pass (calling `eachFrame` after it) and tick again.
    CommandRun Play(const std::string& line, const std::function<void()>& eachFrame = {}) {
        CommandRun run;
        std::string name;
        ScenarioArgs args;
        EXPECT_TRUE(ScenarioCommands::SplitLine(line, name, args, run.error)) << line;
        const ScenarioCommands::Entry* entry = ScenarioCommands::Find(name);
        if (!entry || !entry->factory) {
            run.error = "not registered: " + name;
            return run;
        }
        std::unique_ptr<ScenarioCommand> command = entry->factory(args, run.error);
        if (!command) return run;
        run.built = true;
        ScenarioFrame frame;
        frame.deltaTime = kFrame;
        for (int guard = 0; guard < 10000; ++guard) {
            run.status = command->Tick(frame);
            if (run.status != CommandStatus::Running) break;
            Frame();
            if (eachFrame) eachFrame();
            ++frame.frame;
            ++run.frames;
        }
        run.error = frame.error.empty() ? run.error : frame.error;
        return run;
    }

    Canvas* canvas = nullptr;
    PointerRecorder* look = nullptr;
    VirtualJoystick* joystick = nullptr;
    Button* pause = nullptr;
    int pauses = 0;
};

TEST_F(ScriptedInputTest, TapIsAFingerDownAndUpAtAFractionOfTheScreen) {
    CommandRun run = Play("tap 0.95 0.9");
    EXPECT_EQ(run.status, CommandStatus::Done);
    EXPECT_EQ(run.frames, 2);  // down in one frame, up in the next
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(look->Count("down"), 0);  // the button took it

    Play("tap 0.5 0.5");
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(look->Count("click"), 1);
}

TEST_F(ScriptedInputTest, JoystickHoldsTheKnobForTheSecondsAndLetsGo) {
    std::vector<Vector2> held;  // the stick's direction on each frame it was held
    CommandRun run = Play("joystick 0.6 -0.8 0.5", [&] {
        if (joystick->isHeld()) held.push_back(joystick->Direction());
    });
    EXPECT_EQ(run.status, CommandStatus::Done);
    // The finger goes down on the centre, then sits at the deflection for the 30 frames of half a second.
    ASSERT_EQ(held.size(), 31u);
    EXPECT_EQ(held[0], Vector2::zero());
    for (size_t i = 1; i < held.size(); ++i) {
        EXPECT_NEAR(held[i].x, 0.6f, 1e-4f) << i;
        EXPECT_NEAR(held[i].y, -0.8f, 1e-4f) << i;
    }
    EXPECT_EQ(look->Count("down"), 0);  // the finger went down on the joystick, not the zone
    EXPECT_FALSE(joystick->isHeld());
    EXPECT_EQ(joystick->knobOffset(), Vector2::zero());

    // Past the rim the knob stops at the radius.
    float furthest = 0.f;
    Play("joystick 3 0 0.1", [&] { furthest = std::max(furthest, joystick->knobOffset().magnitude()); });
    EXPECT_NEAR(furthest, joystick->radius(), 1e-3f);
}

TEST_F(ScriptedInputTest, DragMovesAFingerAcrossTheLookZoneEvenlyOverTheSeconds) {
    std::vector<float> steps;
    Vector2 before;
    CommandRun run = Play("drag 300 -120 0.5", [&] {
        steps.push_back((look->dragged - before).x);
        before = look->dragged;
    });
    EXPECT_EQ(run.status, CommandStatus::Done);
    EXPECT_EQ(look->Count("begin"), 1);
    EXPECT_EQ(look->Count("end"), 1);
    // 30 moves of (10, -4), each one frame's drag (the first already passes the drag threshold).
    EXPECT_NEAR(look->dragged.x, 300.f, 1e-3f);
    EXPECT_NEAR(look->dragged.y, -120.f, 1e-3f);
    int even = 0;
    for (float s : steps) even += std::fabs(s - 10.f) < 1e-3f;
    EXPECT_EQ(even, 30);
    EXPECT_FALSE(joystick->isHeld());

    // With the zone covered where the drag would start, it still finds a free spot of it.
    Image& cover = ImageElement("cover", *canvas, {0.f, 0.f, 1920.f, 800.f});
    (void)cover;
    look->events.clear();
    EXPECT_EQ(Play("drag 50 0 0.25").status, CommandStatus::Done);
    EXPECT_EQ(look->Count("begin"), 1);
}

TEST_F(ScriptedInputTest, KeyIsDownForOneFrameAndUpTheNext) {
    std::vector<std::string> seen;
    Play("key Escape", [&] {
        seen.push_back(std::string(Input::GetKeyDown(KeyCode::Escape) ? "down" : "") +
                       (Input::GetKeyUp(KeyCode::Escape) ? "up" : ""));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
}

TEST_F(ScriptedInputTest, ClickPressesTheKeyedButtonOnlyWhileItCanBePressed) {
    EXPECT_EQ(Play("click pause").status, CommandStatus::Done);  // letter case does not matter
    EXPECT_EQ(pauses, 1);

    CommandRun missing = Play("click hints");
    EXPECT_EQ(missing.status, CommandStatus::Failed);
    EXPECT_NE(missing.error.find("no active button with key 'hints'"), std::string::npos) << missing.error;

    pause->interactable = false;
    CommandRun disabled = Play("click PAUSE");
    EXPECT_EQ(disabled.status, CommandStatus::Failed);
    EXPECT_NE(disabled.error.find("not interactable"), std::string::npos) << disabled.error;
    pause->interactable = true;

    CanvasGroup& group = canvas->gameObject().AddComponent<CanvasGroup>();
    group.interactable = false;  // the whole HUD switched off
    EXPECT_EQ(Play("click PAUSE").status, CommandStatus::Failed);
    group.interactable = true;

    pause->gameObject().SetActive(false);
    EXPECT_EQ(Play("click PAUSE").status, CommandStatus::Failed);
    EXPECT_EQ(pauses, 1);
}

TEST_F(ScriptedInputTest, CommandsWithoutTheirControlFailWithAReason) {
    joystick->gameObject().SetActive(false);
    CommandRun run = Play("joystick 1 0 1");
    EXPECT_EQ(run.status, CommandStatus::Failed);
    EXPECT_NE(run.error.find("no active joystick"), std::string::npos) << run.error;
    EXPECT_EQ(run.frames, 0);
}

TEST_F(ScriptedInputTest, MalformedLinesAreRejectedBeforeTheyRun) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"tap 0.5", "usage: tap X Y"},
        {"tap left 0.5", "'left' is not a number"},
        {"joystick 1 0", "usage: joystick X Y SECONDS"},
        {"joystick 1 0 -2", "SECONDS = -2 is out of range"},
        {"drag 10 10", "usage: drag DX DY SECONDS"},
        {"key", "usage: key NAME"},
        {"key Banana", "unknown key name 'Banana'"},
        {"click", "usage: click UIKEY"},
    };
    for (const Case& c : cases) {
        CommandRun run = Play(c.line);
        EXPECT_FALSE(run.built) << c.line;
        EXPECT_NE(run.error.find(c.message), std::string::npos) << c.line << ": " << run.error;
    }
    EXPECT_EQ(pauses, 0);
    EXPECT_TRUE(look->events.empty());
}

}  // namespace
}  // namespace engine::test
