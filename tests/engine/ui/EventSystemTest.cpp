/*
 * Checks how a touch or mouse press finds its target and what that target makes of it. A pointer
 * goes to the topmost raycast target under it, decided by canvas sort order and then by sibling
 * order, and its events climb to a parent that handles them. The fixture overlaps two buttons on
 * one canvas and collects the names of clicked buttons, so a test sees who was hit and in what
 * order. Input goes through Finger and Tap, or is fed to Input and followed by Frame, as for the
 * mouse or two fingers in the same frame.
 */
#include <gtest/gtest.h>

#include <optional>

#include "UiFixture.h"
#include "engine/input/Cursor.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/VirtualJoystick.h"

using namespace engine;
using namespace engine::test;

namespace {

class EventSystemTest : public UiFixture {
protected:
    // Two overlapping buttons: `back` at (0, 0)-(400, 400) and, as a later sibling on top of it,
    // `front` at (200, 200)-(600, 600). Clicks are counted per button.
    void SetUp() override {
        canvas = &MakeCanvas("hud");
        back = &MakeButton("back", *canvas, {0.f, 0.f, 400.f, 400.f});
        front = &MakeButton("front", *canvas, {200.f, 200.f, 400.f, 400.f});
    }

    Button& MakeButton(const std::string& name, Component& parent, Rect rect) {
        Image& image = ImageElement(name, parent, rect);
        Button& button = image.gameObject().AddComponent<Button>();
        // The name is copied into the lambda, because the caller's string may be gone when a click
        // arrives.
        button.onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }

    std::vector<std::string> clicks;
    Canvas* canvas = nullptr;
    Button* back = nullptr;
    Button* front = nullptr;
};

TEST_F(EventSystemTest, TheTopmostTargetTakesThePointer) {
    Tap({300.f, 300.f});  // both: the later sibling is on top
    Tap({100.f, 100.f});  // only the back one
    Tap({700.f, 700.f});  // nothing
    EXPECT_EQ(clicks, (std::vector<std::string>{"front", "back"}));

    // The button stays in place but its image no longer catches pointers, so the same point now
    // reaches the one behind.
    front->GetComponent<Image>()->raycastTarget = false;
    Tap({300.f, 300.f});
    EXPECT_EQ(clicks.back(), "back");
}

// The point (300, 300) lies inside all the buttons used here, so order alone picks the winner: the
// HUD beats -1, loses to the popup's 5, and the overlay's 10 beats both.
TEST_F(EventSystemTest, HigherSortOrderWinsOverHierarchyAndCreationOrder) {
    // Made after the HUD but drawn below it; then one drawn above it although made... also later.
    Canvas& below = MakeCanvas("below", -1);
    MakeButton("below", below, {0.f, 0.f, 1920.f, 1080.f});
    Tap({300.f, 300.f});
    EXPECT_EQ(clicks.back(), "front");

    Canvas& popup = MakeCanvas("popup", 5);
    Button& ok = MakeButton("popup", popup, {250.f, 250.f, 100.f, 100.f});
    Tap({300.f, 300.f});
    EXPECT_EQ(clicks.back(), "popup");

    // A nested canvas that overrides the sorting lifts its part of the HUD above the popup.
    GameObject& overlayObject = Element("overlay", *back, {250.f, 250.f, 100.f, 100.f});
    Canvas& overlay = overlayObject.AddComponent<Canvas>();
    // The overlay is a child of back, which front covers at this point, so it needs its own
    // sorting to get above front as well as the popup.
    overlay.overrideSorting = true;
    overlay.sortOrder = 10;
    MakeButton("overlay", overlay, {0.f, 0.f, 100.f, 100.f});
    Tap({300.f, 300.f});
    EXPECT_EQ(clicks.back(), "overlay");

    // A disabled canvas takes its buttons out of the contest, and the tap falls to the next one
    // down: first the popup, then front.
    overlay.SetEnabled(false);
    Tap({300.f, 300.f});
    EXPECT_EQ(clicks.back(), "popup");
    popup.SetEnabled(false);
    Tap({300.f, 300.f});
    EXPECT_EQ(clicks.back(), "front");
    EXPECT_FALSE(ok.isPressed());
}

TEST_F(EventSystemTest, ChildGraphicsHandTheirEventsToTheParentControl) {
    // In screen terms the label covers (250, 250) to (550, 350), so it is the topmost graphic at
    // the tapped point.
    GameObject& labelObject = Element("label", *front, {50.f, 50.f, 300.f, 100.f});
    labelObject.AddComponent<Text>().text = "Play";
    Tap({300.f, 300.f});  // lands on the label, which has no handlers
    EXPECT_EQ(clicks, (std::vector<std::string>{"front"}));
}

// A group's flags combine with those of the groups above it, unless ignoreParentGroups cuts them
// off. Under a see-through outer group, a blocking inner group that ignores its parent takes the
// click, while one that does not still lets the tap through to back.
TEST_F(EventSystemTest, CanvasGroupsDecideWhetherPointersPassAndControlsReact) {
    struct Settings {
        bool interactable, blocksRaycasts, ignoreParentGroups;
    };
    struct Case {
        const char* name;
        Settings outer;              // a group holding the front button
        std::optional<Settings> inner;  // a group on the front button itself
        const char* clicked;         // nullptr: nobody
    };
    const Case cases[] = {
        {"plain group", {true, true, false}, std::nullopt, "front"},
        {"not blocking lets the pointer through", {true, false, false}, std::nullopt, "back"},
        {"not interactable still blocks but does not click", {false, true, false}, std::nullopt, nullptr},
        {"inner ignoring a non-interactable parent", {false, true, false}, Settings{true, true, true}, "front"},
        {"inner ignoring a see-through parent blocks again", {true, false, false}, Settings{true, true, true}, "front"},
        {"inner not ignoring keeps the parent's pass-through", {true, false, false}, Settings{true, true, false},
         "back"},
    };
    GameObject& holder = GameObject::Create("holder", &canvas->transform());
    // The holder fills the canvas, so front keeps its place when moved under it with its local
    // values. As the newest child of the canvas, the holder is still above back.
    RectTransform::Of(holder).StretchToParent();
    front->transform().SetParent(&holder.transform(), false);
    CanvasGroup& outer = holder.AddComponent<CanvasGroup>();
    CanvasGroup& inner = front->gameObject().AddComponent<CanvasGroup>();
    auto apply = [](CanvasGroup& group, const Settings& s) {
        group.interactable = s.interactable;
        group.blocksRaycasts = s.blocksRaycasts;
        group.ignoreParentGroups = s.ignoreParentGroups;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        apply(outer, c.outer);
        // A disabled group counts as no group, so one component serves the rows with and without
        // inner settings.
        inner.SetEnabled(c.inner.has_value());
        if (c.inner) apply(inner, *c.inner);
        clicks.clear();
        Tap({300.f, 300.f});
        // A null name expects no click at all: front swallows the tap without reacting, and back
        // must not get it either.
        EXPECT_EQ(clicks, c.clicked ? std::vector<std::string>{c.clicked} : std::vector<std::string>{});
    }
}

TEST_F(EventSystemTest, GroupAlphaMultipliesDownTheTreeButDoesNotStopPointers) {
    GameObject& holder = GameObject::Create("holder", &canvas->transform());
    RectTransform::Of(holder).StretchToParent();
    front->transform().SetParent(&holder.transform(), false);
    holder.AddComponent<CanvasGroup>().alpha = 0.5f;
    front->gameObject().AddComponent<CanvasGroup>().alpha = 0.4f;
    front->GetComponent<Image>()->color = Color(1.f, 1.f, 1.f, 0.5f);
    // The alphas multiply: 0.5 from the holder, 0.4 from front's own group and 0.5 from its colour
    // give 0.1.
    EXPECT_NEAR(front->GetComponent<Image>()->finalColor().a, 0.1f, 1e-6f);
    // Even fully faded, front still takes the tap. Letting pointers through is the job of
    // blocksRaycasts, not of alpha.
    holder.GetComponent<CanvasGroup>()->alpha = 0.f;
    Tap({300.f, 300.f});
    EXPECT_EQ(clicks, (std::vector<std::string>{"front"}));
}

TEST_F(EventSystemTest, ButtonLooksPressedWhileHeldAndClicksOnlyWhenReleasedOverIt) {
    Image& look = *front->GetComponent<Image>();
    Frame();
    EXPECT_EQ(look.tint(), front->normalColor);
    Finger(0, TouchPhase::Began, {300.f, 300.f});
    EXPECT_TRUE(front->isPressed());
    EXPECT_EQ(look.tint(), front->pressedColor);
    Finger(0, TouchPhase::Ended, {700.f, 700.f});  // slid off before lifting
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(front->isPressed());

    // The tint changes within this call; no frame runs before the check.
    front->SetInteractable(false);
    EXPECT_EQ(look.tint(), front->disabledColor);
    Tap({300.f, 300.f});
    EXPECT_TRUE(clicks.empty());  // blocked: the back button below gets nothing either
    // A disabled button also refuses a press from code and says so by returning false.
    EXPECT_FALSE(front->Press());
}

TEST_F(EventSystemTest, ClickListenersCanBeReplaced) {
    int replaced = 0;
    // This drops the listener that MakeButton added, which is why clicks stays empty.
    front->onClick.RemoveAllListeners();
    const int id = front->onClick.AddListener([&] { ++replaced; });
    Tap({300.f, 300.f});
    EXPECT_EQ(replaced, 1);
    EXPECT_TRUE(clicks.empty());
    // The id returned by AddListener is the handle for removing that one listener. The next tap
    // finds none, so the count stays at 1.
    front->onClick.RemoveListener(id);
    Tap({300.f, 300.f});
    EXPECT_EQ(replaced, 1);
}

TEST_F(EventSystemTest, DraggingAwayFromAButtonGivesTheDragToItsParentAndNoClick) {
    PointerRecorder& list = canvas->gameObject().AddComponent<PointerRecorder>();  // a draggable parent
    Finger(0, TouchPhase::Began, {300.f, 300.f});
    Finger(0, TouchPhase::Moved, {305.f, 300.f});  // under the threshold: still a press
    EXPECT_EQ(list.Count("begin"), 0);
    EXPECT_TRUE(front->isPressed());
    Finger(0, TouchPhase::Moved, {340.f, 300.f});
    EXPECT_EQ(list.Count("begin"), 1);
    EXPECT_FALSE(front->isPressed());  // the drag took the pointer
    // The finger lifts at (340, 300), still over front, so the missing click is due to the drag
    // and not to sliding off the button.
    Finger(0, TouchPhase::Ended, {340.f, 300.f});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(list.events, (std::vector<std::string>{"begin 0", "drag 0", "end 0"}));
    // 340 - 305 = 35: the move that crosses the threshold counts in full, the 5 before it does
    // not.
    EXPECT_EQ(list.dragged, Vector2(35.f, 0.f));  // the moves before the drag began are not drags
}

TEST_F(EventSystemTest, JoystickAndLookZoneFollowTwoFingersAtOnce) {
    // A full-screen transparent look area behind everything, a joystick bottom-left, a button.
    Image& lookArea = ImageElement("look", *canvas, {0.f, 0.f, 1920.f, 1080.f});
    lookArea.color = Color::clear();
    // The first sibling is behind the others, so the joystick and the buttons get their touches
    // before this full-screen area does. Its clear colour does not stop it from catching the rest.
    lookArea.transform().SetAsFirstSibling();
    PointerRecorder& look = lookArea.gameObject().AddComponent<PointerRecorder>();
    Image& pad = ImageElement("joystick", *canvas, {1400.f, 100.f, 300.f, 300.f});
    VirtualJoystick& joystick = pad.gameObject().AddComponent<VirtualJoystick>();
    GameObject& knobObject = GameObject::Create("knob", &pad.transform());
    RectTransform& knob = RectTransform::Of(knobObject);
    knobObject.AddComponent<Image>();
    joystick.knob = &knob;
    const Vector2 centre{1550.f, 250.f};

    // Both touches are fed before a single frame, so the event system has to tell apart two
    // pointers that begin together.
    Input::FeedTouch(0, TouchPhase::Began, centre);
    Input::FeedTouch(1, TouchPhase::Began, {1000.f, 800.f});
    Frame();
    EXPECT_TRUE(joystick.isHeld());
    EXPECT_EQ(look.events, (std::vector<std::string>{"down 1"}));
    // Five steps take finger 0 up by 100, inside the joystick's radius of 150, and finger 1 left
    // by 75. The first look step of 15 already starts the drag, so the look area receives the full
    // -75.
    for (int i = 1; i <= 5; ++i) {
        Input::FeedTouch(0, TouchPhase::Moved, centre + Vector2(0.f, 20.f * i));
        Input::FeedTouch(1, TouchPhase::Moved, {1000.f - 15.f * i, 800.f});
        Frame();
        EXPECT_EQ(joystick.knobOffset(), Vector2(0.f, 20.f * i));
    }
    Tap({300.f, 300.f}, 2);  // a third finger presses a button meanwhile
    EXPECT_EQ(clicks, (std::vector<std::string>{"front"}));
    EXPECT_EQ(look.dragged, Vector2(-75.f, 0.f));
    EXPECT_EQ(knob.anchoredPosition, Vector2(0.f, 100.f));
    EXPECT_NEAR(joystick.Vertical(), 100.f / 150.f, 1e-5f);

    Input::FeedTouch(0, TouchPhase::Ended, centre + Vector2(0.f, 100.f));
    Frame();
    EXPECT_FALSE(joystick.isHeld());
    EXPECT_EQ(knob.anchoredPosition, Vector2::zero());
    EXPECT_EQ(look.Count("end"), 0);  // the look finger is still down
    Input::FeedTouch(1, TouchPhase::Ended, {925.f, 800.f});
    Frame();
    EXPECT_EQ(look.Count("begin"), 1);
    EXPECT_EQ(look.Count("end"), 1);
    // An event's text ends with its pointer id, so the last character tells whose it was.
    for (const std::string& e : look.events) EXPECT_EQ(e.back(), '1') << e;  // never the joystick's finger
}

TEST_F(EventSystemTest, MouseIsAPointerOnlyWhileTheCursorIsFree) {
    Input::FeedMouseMove({300.f, 300.f});
    // Press and release are each followed by a frame, so the event system sees the button down
    // before it goes up.
    Input::FeedMouseButton(0, true);
    Frame();
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(PointerEventData::kMousePointerId));
    Input::FeedMouseButton(0, false);
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"front"}));

    // With the cursor locked, the same press and release add no click and the count stays at 1.
    // lockState is static, so it is set back to None at the end.
    Cursor::lockState = CursorLockMode::Locked;
    Input::FeedMouseButton(0, true);
    Frame();
    Input::FeedMouseButton(0, false);
    Frame();
    EXPECT_EQ(clicks.size(), 1u);
    Cursor::lockState = CursorLockMode::None;
}

TEST_F(EventSystemTest, CancelledTouchReleasesWithoutClicking) {
    Finger(0, TouchPhase::Began, {300.f, 300.f});
    EXPECT_TRUE(front->isPressed());
    // The touch is cancelled over the button, where an ordinary release would have clicked.
    Finger(0, TouchPhase::Canceled, {300.f, 300.f});
    EXPECT_FALSE(front->isPressed());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, HiddenOrDestroyedTargetsTakeNoEvents) {
    Finger(0, TouchPhase::Began, {300.f, 300.f});
    // The target goes away while it is held, and the frame lets that take effect before the finger
    // lifts. The lift is then over back, which does not click because the press did not start on
    // it.
    Object::Destroy(front->gameObject());
    Frame();
    Finger(0, TouchPhase::Ended, {300.f, 300.f});  // nothing to deliver to: no crash, no click
    EXPECT_TRUE(clicks.empty());
    // This was the only button at (100, 100), so with it inactive Raycast finds no target and
    // returns null.
    back->gameObject().SetActive(false);
    Tap({100.f, 100.f});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(EventSystem::current()->Raycast({100.f, 100.f}), nullptr);
}

}  // namespace
