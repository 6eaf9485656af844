/*
 * Drives sliders, a virtual joystick, toggles, a scroll list and localized text with simulated
 * fingers and direct calls, then checks the state they end up in. The fixtures build their
 * controls on one canvas in SetUp and keep pointers to them for the test bodies. Touches are given
 * in screen coordinates, while rects and joystick offsets are in canvas units; the two differ on
 * the joystick's half-size screen. Listeners append to vectors, so a test can check the order of
 * notifications as well as the final value.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/localization/Localize.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VirtualJoystick.h"

using namespace engine;
using namespace engine::test;

namespace {

class ControlsTest : public UiFixture {
protected:
    // Derived fixtures call this first, because they parent their elements to canvas, which is
    // null until then.
    void SetUp() override { canvas = &MakeCanvas("hud"); }
    Canvas* canvas = nullptr;
};

// A 1000-unit wide slider from 0 to 10 at (100, 100), with a fill and a handle in a track.
class SliderTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        Image& background = ImageElement("slider", *canvas, {100.f, 100.f, 1000.f, 40.f});
        slider = &background.gameObject().AddComponent<Slider>();
        slider->maxValue = 10.f;
        slider->wholeNumbers = true;
        // The fill starts with an empty rect. The slider shows its value by moving the fill's
        // anchors, so the tests read anchorMin and anchorMax rather than a size.
        GameObject& fill = Element("fill", background, {0.f, 0.f, 0.f, 0.f});
        slider->fillRect = &RectTransform::Of(fill);
        slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
    }
    // The fraction is not clamped, so 1.5 and -0.2 give points past the ends of the slider.
    Vector2 At(float fraction) const { return {100.f + 1000.f * fraction, 120.f}; }
    Slider* slider = nullptr;
    std::vector<float> heard;
};

TEST_F(SliderTest, WholeNumbersStepAndListenersHearOnlyChanges) {
    Finger(0, TouchPhase::Began, At(0.43f));
    EXPECT_EQ(slider->value, 4.f);
    Finger(0, TouchPhase::Moved, At(0.44f));   // still 4
    Finger(0, TouchPhase::Moved, At(0.46f));   // 4.6 -> 5
    Finger(0, TouchPhase::Moved, At(1.5f));    // past the end
    Finger(0, TouchPhase::Moved, At(-0.2f));   // before the start
    Finger(0, TouchPhase::Ended, At(-0.2f));
    // Six touches give four entries: 4.4 rounds to the 4 already set, and lifting where the last
    // move ended changes nothing. 15 and -2 are clamped to 10 and 0.
    EXPECT_EQ(heard, (std::vector<float>{4.f, 5.f, 10.f, 0.f}));
}

TEST_F(SliderTest, ValuesAreClampedRoundedAndShownByTheFill) {
    struct Case {
        float set;
        bool whole;
        float expected;
    };
    const Case cases[] = {{3.4f, true, 3.f}, {3.6f, true, 4.f}, {12.f, true, 10.f},
                          {-1.f, false, 0.f}, {3.4f, false, 3.4f}, {7.25f, false, 7.25f}};
    for (const Case& c : cases) {
        // Set before SetValue, because that call does the rounding: 3.4 becomes 3 with whole
        // numbers on and stays 3.4 with them off.
        slider->wholeNumbers = c.whole;
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value, c.expected) << c.set;
        EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, c.expected / 10.f);
        EXPECT_FLOAT_EQ(slider->normalizedValue(), c.expected / 10.f);
    }
    heard.clear();
    // Setting the current value again is not a change, and the second call skips the listeners, so
    // nothing is heard although the value goes from 7.25 to 2.
    slider->SetValue(slider->value);
    slider->SetValueWithoutNotify(2.f);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(slider->value, 2.f);
}

TEST_F(SliderTest, ReversedAndDisabledSliders) {
    slider->direction = SliderDirection::RightToLeft;
    // Reversed, the value counts from the right edge: 0.2 from the left is 0.8 of the way, so 8.
    // The fill grows from the right too, which puts its left anchor at 0.2.
    Tap(At(0.2f));
    EXPECT_FLOAT_EQ(slider->value, 8.f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMin.x, 0.2f);
    slider->interactable = false;
    Tap(At(0.9f));
    EXPECT_EQ(slider->value, 8.f);
}

// A joystick 300 units wide at (200, 100) on a half-size screen, so one unit is half a pixel.
class JoystickTest : public ControlsTest {
protected:
    void SetUp() override {
        // Set before the canvas is made, so the layout is at half scale from the start: the pad's
        // centre in units, (200 + 150, 100 + 150) = (350, 250), lands at pixel (175, 125).
        Screen::SetSize(960, 540);
        ControlsTest::SetUp();
        Image& pad = ImageElement("joystick", *canvas, {200.f, 100.f, 300.f, 300.f});
        joystick = &pad.gameObject().AddComponent<VirtualJoystick>();
        GameObject& knobObject = GameObject::Create("knob", &pad.transform());
        knob = &RectTransform::Of(knobObject);
        knobObject.AddComponent<Image>();
        joystick->knob = knob;
    }
    // Screen point at an offset from the centre in the joystick's units.
    Vector2 Offset(Vector2 units) const { return centre + units * 0.5f; }
    const Vector2 centre{175.f, 125.f};
    VirtualJoystick* joystick = nullptr;
    RectTransform* knob = nullptr;
};

TEST_F(JoystickTest, KnobFollowsTheFingerWithinItsRadius) {
    EXPECT_FLOAT_EQ(joystick->radius(), 150.f);
    EXPECT_EQ(joystick->screenCentre(), centre);
    struct Case {
        Vector2 finger;  // joystick units from the centre
        Vector2 knob;
    };
    const Case cases[] = {
        {{0.f, 0.f}, {0.f, 0.f}},
        {{60.f, -80.f}, {60.f, -80.f}},
        {{300.f, 0.f}, {150.f, 0.f}},
        {{-300.f, 400.f}, {-90.f, 120.f}},  // clamped along its direction
    };
    Finger(0, TouchPhase::Began, Offset(cases[0].finger));
    for (const Case& c : cases) {
        Finger(0, TouchPhase::Moved, Offset(c.finger));
        EXPECT_EQ(joystick->knobOffset(), c.knob);
        EXPECT_EQ(knob->anchoredPosition, c.knob);
        EXPECT_NEAR(joystick->Horizontal(), c.knob.x / 150.f, 1e-5f);
        EXPECT_NEAR(joystick->Vertical(), c.knob.y / 150.f, 1e-5f);
    }
}

// The first finger owns the stick until it lifts, the object is deactivated or Reset is called.
// Those ways out must clear the ownership as well as the offset, or the next finger could not take
// hold.
TEST_F(JoystickTest, OwningFingerOnlyAndResetOnReleaseDisableOrRequest) {
    Finger(0, TouchPhase::Began, Offset({100.f, 0.f}));
    EXPECT_EQ(joystick->knobOffset(), Vector2(100.f, 0.f));
    Finger(1, TouchPhase::Began, Offset({0.f, -100.f}));  // a second finger is ignored
    Finger(1, TouchPhase::Ended, Offset({0.f, -100.f}));
    EXPECT_EQ(joystick->knobOffset(), Vector2(100.f, 0.f));
    EXPECT_EQ(joystick->pointerId(), 0);
    Finger(0, TouchPhase::Ended, Offset({100.f, 0.f}));
    EXPECT_EQ(joystick->knobOffset(), Vector2::zero());
    EXPECT_EQ(knob->anchoredPosition, Vector2::zero());
    EXPECT_FALSE(joystick->isHeld());

    Finger(2, TouchPhase::Began, Offset({0.f, 50.f}));
    joystick->gameObject().SetActive(false);  // hidden while held (entering a hiding place)
    EXPECT_EQ(joystick->knobOffset(), Vector2::zero());
    Finger(2, TouchPhase::Ended, Offset({0.f, 50.f}));
    joystick->gameObject().SetActive(true);
    Finger(3, TouchPhase::Began, Offset({0.f, 50.f}));
    EXPECT_EQ(joystick->pointerId(), 3);  // the joystick is free again
    // Finger 3 is still down here, so Reset has to end a live hold, not just centre the knob.
    joystick->Reset();
    EXPECT_EQ(joystick->knobOffset(), Vector2::zero());
    EXPECT_FALSE(joystick->isHeld());
}

TEST_F(JoystickTest, SizeScalesTheRadiusAndDeadZoneSilencesSmallPushes) {
    Finger(0, TouchPhase::Began, Offset({140.f, 0.f}));
    // Resizing during a hold clamps the knob at once, without waiting for a move: 140 is past the
    // new radius of 75.
    joystick->SetSize(joystick->size() * 0.5f);  // the joystick-size setting at 0.5
    EXPECT_EQ(joystick->size(), Vector2(150.f, 150.f));
    EXPECT_FLOAT_EQ(joystick->radius(), 75.f);
    EXPECT_EQ(joystick->knobOffset(), Vector2(75.f, 0.f));  // pulled inside the smaller ring
    // The pad shrinks towards its lower-left corner: the centre is now (200 + 75, 100 + 75) =
    // (275, 175) units, half of that in pixels.
    EXPECT_EQ(joystick->screenCentre(), Vector2(137.5f, 87.5f));

    joystick->deadZone = 0.2f;
    // Offset() would measure from the old centre, so the point is built from screenCentre(). 10 of
    // 75 units is about 0.13, below the dead zone of 0.2: Direction reads zero while the knob
    // still follows the finger.
    Finger(0, TouchPhase::Moved, joystick->screenCentre() + Vector2(10.f * 0.5f, 0.f));
    EXPECT_EQ(joystick->knobOffset(), Vector2(10.f, 0.f));
    EXPECT_EQ(joystick->Direction(), Vector2::zero());
}

TEST_F(ControlsTest, TogglesInAGroupAreExclusive) {
    ToggleGroup& group = canvas->gameObject().AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> heard;
    for (int i = 0; i < 3; ++i) {
        Image& box = ImageElement("toggle" + std::to_string(i), *canvas, {100.f + 200.f * i, 100.f, 100.f, 100.f});
        Image& mark = ImageElement("mark", box, {25.f, 25.f, 50.f, 50.f});
        mark.raycastTarget = false;
        Toggle& toggle = box.gameObject().AddComponent<Toggle>();
        toggle.isOn = i == 0;
        toggle.graphic = &mark;
        toggle.group = &group;
        // The index is captured by value, since the loop variable is gone by the time a tap fires
        // the listener.
        toggle.onValueChanged.AddListener(
            [&heard, i](bool on) { heard.push_back(std::to_string(i) + (on ? " on" : " off")); });
        toggle.OnEnable();  // joins the group now that it is set (scene data is set before enabling)
        toggles.push_back(&toggle);
    }
    // The boxes start at x = 100, 300 and 500, so this hits the third. The toggle that was on
    // reports off before the new one reports on.
    Tap({550.f, 150.f});
    EXPECT_EQ(heard, (std::vector<std::string>{"0 off", "2 on"}));
    EXPECT_EQ(group.activeToggle(), toggles[2]);
    EXPECT_FALSE(toggles[0]->graphic->enabled());
    EXPECT_TRUE(toggles[2]->graphic->enabled());

    heard.clear();
    Tap({550.f, 150.f});  // the only one on cannot be switched off
    EXPECT_TRUE(toggles[2]->isOn);
    group.allowSwitchOff = true;
    Tap({550.f, 150.f});
    EXPECT_FALSE(toggles[2]->isOn);
    // One entry covers both taps, so the refused one notified nobody. Once allowSwitchOff is set,
    // the group may have no toggle on and activeToggle is null.
    EXPECT_EQ(heard, (std::vector<std::string>{"2 off"}));
    EXPECT_EQ(group.activeToggle(), nullptr);
}

// A 400-high viewport at (0, 300) with five 100-high entries stacked in its content.
class ScrollListTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        Image& viewport = ImageElement("list", *canvas, {0.f, 300.f, 300.f, 400.f});
        list = &viewport.gameObject().AddComponent<ScrollList>();
        GameObject& contentObject = GameObject::Create("content", &viewport.transform());
        RectTransform& content = RectTransform::Of(contentObject);
        // Anchored to the viewport's top edge, stretched across its width and with the pivot at
        // its own top, the content hangs from the top and extends downwards.
        content.anchorMin = {0.f, 1.f};
        content.anchorMax = {1.f, 1.f};
        content.pivot = {0.5f, 1.f};
        content.sizeDelta = Vector2::zero();
        contentObject.AddComponent<LayoutGroup>();
        list->content = &content;
        std::vector<Transform*> entries;
        for (int i = 0; i < 5; ++i)
            entries.push_back(&ImageElement("entry" + std::to_string(i), contentObject.transform(),
                                            {0.f, 0.f, 300.f, 100.f})
                                   .transform());
        list->SetEntries(entries);
        // Added after SetEntries, so the record holds only the focus changes a test causes.
        list->onFocusChanged.AddListener([this](int index) { focused.push_back(index); });
    }
    float EntryCentreY(int index) const {
        return list->entry(index)->GetComponent<RectTransform>()->screenRect().center().y;
    }
    static constexpr float kViewportCentre = 500.f;
    ScrollList* list = nullptr;
    std::vector<int> focused;
};

TEST_F(ScrollListTest, CenterOnJumpsAndMoveToGlidesInRealTime) {
    list->CenterOn(3);
    EXPECT_NEAR(EntryCentreY(3), kViewportCentre, 1e-3f);
    EXPECT_EQ(list->focusedIndex(), 3);

    // Entries stack top to bottom: entry 1 sits two entries above the centre.
    EXPECT_NEAR(EntryCentreY(1), kViewportCentre + 200.f, 1e-3f);
    Time::timeScale = 0.f;  // the hints window pauses the game while it is open
    list->moveDuration = 0.25f;
    list->MoveTo(*list->entry(1));
    // These five frames end inside the 0.25 s glide and the fifteen below pass its end, although
    // timeScale is 0. Midway, entry 1 must be between its start at 700 and the centre at 500.
    Frame(5);
    EXPECT_TRUE(list->isMoving());
    const float midway = EntryCentreY(1);
    EXPECT_GT(midway, kViewportCentre + 1.f);
    EXPECT_LT(midway, kViewportCentre + 199.f);
    Frame(15);
    EXPECT_FALSE(list->isMoving());
    EXPECT_NEAR(EntryCentreY(1), kViewportCentre, 1e-3f);
    // The glide passes entry 2 without reporting it; only the destination is announced.
    EXPECT_EQ(focused, (std::vector<int>{3, 1}));
    Time::timeScale = 1.f;
}

TEST_F(ScrollListTest, DragScrollsAndReleasingFocusesTheNearestEntry) {
    list->CenterOn(0);
    // With no duration the list settles as part of the release, so no extra frames are needed
    // before the checks.
    list->moveDuration = 0.f;
    Finger(0, TouchPhase::Began, {150.f, 500.f});
    // Entries 2 and 3 start 200 and 300 below the centre. A travel of nearly 240 leaves entry 2
    // about 40 above it and entry 3 about 60 below, so entry 2 is nearest.
    for (int i = 1; i <= 4; ++i) Finger(0, TouchPhase::Moved, {150.f, 500.f + 60.f * i});  // 240 px up
    Finger(0, TouchPhase::Ended, {150.f, 740.f});
    // Entry 2 came nearest the centre (the first 10 px went to the drag threshold).
    EXPECT_EQ(list->focusedIndex(), 2);
    EXPECT_NEAR(EntryCentreY(2), kViewportCentre, 1e-3f);
}

TEST_F(ScrollListTest, FocusScaleAndBadIndices) {
    list->focusScale = 1.2f;
    list->CenterOn(2);
    EXPECT_EQ(list->entry(2)->localScale(), Vector3(1.2f, 1.2f, 1.f));
    // Moving the focus must put the old entry back to scale one, or enlarged entries would pile up
    // as the list scrolls.
    list->CenterOn(4);
    EXPECT_EQ(list->entry(2)->localScale(), Vector3::one());
    EXPECT_EQ(list->entry(4)->localScale(), Vector3(1.2f, 1.2f, 1.f));
    LogCapture log;
    // Valid indices are 0 to 4. A bad one is logged and leaves the focus where it was, and IndexOf
    // answers -1 for a transform that is not an entry.
    list->MoveTo(9);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no entry 9"));
    EXPECT_EQ(list->focusedIndex(), 4);
    EXPECT_EQ(list->IndexOf(canvas->transform()), -1);
}

TEST_F(ControlsTest, TextShowsItsTermInTheCurrentLanguage) {
    // Terms and the current language are static, so they are cleared before the test and again
    // after its localized part.
    LocalizationManager::Clear();
    LocalizationManager::SetTermTranslations("menu_play", {{"English", "Play"}, {"Spanish", "Jugar"}});
    GameObject& label = Element("label", *canvas, {0.f, 0.f, 200.f, 50.f});
    Text& text = label.AddComponent<Text>();
    // SetTerm fills the Text on the same object at once, and the language change below rewrites it
    // with no further call on the label.
    label.AddComponent<Localize>().SetTerm("menu_play");
    EXPECT_EQ(text.text, "Play");
    LocalizationManager::SetCurrentLanguage("Spanish");
    EXPECT_EQ(text.text, "Jugar");
    LocalizationManager::Clear();

    text.SetText("Ñandú 中文");
    // Characters are counted, not bytes: in UTF-8 these 8 characters take 14 bytes.
    EXPECT_EQ(text.characterCount(), 8);
    text.alignment = TextAnchor::LowerRight;
    EXPECT_EQ(text.alignmentPoint(), Vector2(1.f, 0.f));
    text.alignment = TextAnchor::MiddleCenter;
    EXPECT_EQ(text.alignmentPoint(), Vector2(0.5f, 0.5f));
}

}  // namespace
