// Keyboard and gamepad focus over a small menu: where each direction leads, what cannot take the
// focus (hidden, disabled, covered, off the screen), the reading order, the press and the highlight.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFocus.h"

using namespace engine;
using namespace engine::test;

namespace {

// A menu in screen pixels (centres):   play (200, 750)     [hidden (500, 750)]
//                                      settings (200, 550)  quit (500, 550)   [disabled (800, 550)]
//                                      credits (200, 350)
class UiFocusTest : public UiFixture {
protected:
    void SetUp() override {
        canvas = &MakeCanvas("menu");
        play = &MakeButton("play", {100.f, 700.f, 200.f, 100.f});
        settings = &MakeButton("settings", {100.f, 500.f, 200.f, 100.f});
        quit = &MakeButton("quit", {400.f, 500.f, 200.f, 100.f});
        credits = &MakeButton("credits", {100.f, 300.f, 200.f, 100.f});
        hidden = &MakeButton("hidden", {400.f, 700.f, 200.f, 100.f});
        hidden->gameObject().SetActive(false);
        disabled = &MakeButton("disabled", {700.f, 500.f, 200.f, 100.f});
        disabled->SetInteractable(false);
        focus = &world.Subsystem<UiFocus>();
        Frame();
    }
    Button& MakeButton(const std::string& name, Rect rect) {
        Image& image = ImageElement(name, *canvas, rect);
        Button& button = image.gameObject().AddComponent<Button>();
        button.onClick.AddListener([this, name] { clicked.push_back(name); });
        return button;
    }

public:
    Canvas* canvas = nullptr;
    Button *play = nullptr, *settings = nullptr, *quit = nullptr, *credits = nullptr, *hidden = nullptr,
           *disabled = nullptr;
    UiFocus* focus = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(UiFocusTest, EachDirectionLeadsToTheNearestButtonThatWay) {
    struct Case {
        Button* UiFocusTest::*from;
        Vector2 direction;
        Button* UiFocusTest::*expected;  // the focus afterwards (unchanged when nothing is that way)
        bool moved;
    };
    const Case cases[] = {
        {&UiFocusTest::play, {0.f, -1.f}, &UiFocusTest::settings, true},
        {&UiFocusTest::settings, {1.f, 0.f}, &UiFocusTest::quit, true},
        {&UiFocusTest::quit, {-1.f, 0.f}, &UiFocusTest::settings, true},
        {&UiFocusTest::quit, {0.f, -1.f}, &UiFocusTest::credits, true},
        {&UiFocusTest::settings, {0.f, 1.f}, &UiFocusTest::play, true},
        // Right of play the hidden button is skipped for the nearest one shown.
        {&UiFocusTest::play, {1.f, 0.f}, &UiFocusTest::quit, true},
        // Right of quit there is only the disabled button: the focus stays.
        {&UiFocusTest::quit, {1.f, 0.f}, &UiFocusTest::quit, false},
        {&UiFocusTest::play, {0.f, 1.f}, &UiFocusTest::play, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(focus->SetFocus(this->*c.from));
        EXPECT_EQ(focus->Move(c.direction), c.moved) << (this->*c.from)->gameObject().name();
        EXPECT_EQ(focus->focused(), this->*c.expected) << (this->*c.from)->gameObject().name();
    }
}

TEST_F(UiFocusTest, WithoutAFocusTheFirstButtonInReadingOrderTakesIt) {
    EXPECT_EQ(focus->focused(), nullptr);
    EXPECT_TRUE(focus->Move({1.f, 0.f}));
    EXPECT_EQ(focus->focused(), play);
    EXPECT_EQ(UiFocus::Focusable(), (std::vector<Selectable*>{play, settings, quit, credits}));
}

TEST_F(UiFocusTest, TabOrderWrapsBothWays) {
    std::vector<Selectable*> forward, backward;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(focus->Next());
        forward.push_back(focus->focused());
    }
    EXPECT_EQ(forward, (std::vector<Selectable*>{play, settings, quit, credits, play}));
    ASSERT_TRUE(focus->SetFocus(nullptr));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(focus->Next(true));
        backward.push_back(focus->focused());
    }
    EXPECT_EQ(backward, (std::vector<Selectable*>{credits, quit, settings}));
}

TEST_F(UiFocusTest, PressClicksTheFocusedButtonOnly) {
    EXPECT_FALSE(focus->Press());  // nothing focused: nothing pressed
    ASSERT_TRUE(focus->SetFocus(quit));
    EXPECT_TRUE(focus->Press());
    EXPECT_EQ(clicked, std::vector<std::string>{"quit"});
    EXPECT_FALSE(quit->isPressed());  // the press is down and up at once
    EXPECT_FALSE(focus->SetFocus(disabled));
    EXPECT_FALSE(focus->SetFocus(hidden));
    EXPECT_EQ(focus->focused(), quit);
}

TEST_F(UiFocusTest, TheFocusedButtonIsHighlightedUntilTheFocusLeaves) {
    Graphic* quitImage = quit->GetComponent<Graphic>();
    ASSERT_TRUE(focus->SetFocus(quit));
    EXPECT_EQ(quitImage->tint(), quit->focusedColor);
    ASSERT_TRUE(focus->Move({-1.f, 0.f}));
    EXPECT_EQ(quitImage->tint(), quit->normalColor);
    EXPECT_EQ(settings->GetComponent<Graphic>()->tint(), settings->focusedColor);
}

// A dialog over the menu keeps the focus to its own buttons; a focused button that gets covered or
// hidden loses the focus (and its highlight) at the next frame.
TEST_F(UiFocusTest, CoveredAndVanishedButtonsLoseTheFocus) {
    ASSERT_TRUE(focus->SetFocus(settings));
    Canvas& dialog = MakeCanvas("dialog", 10);
    ImageElement("veil", dialog, {0.f, 0.f, 1920.f, 1080.f});
    Button& ok = MakeButton("ok", {900.f, 400.f, 200.f, 100.f});
    ok.transform().SetParent(&dialog.transform(), false);
    Frame();
    EXPECT_EQ(focus->focused(), nullptr);
    EXPECT_EQ(settings->GetComponent<Graphic>()->tint(), settings->normalColor);
    EXPECT_EQ(UiFocus::Focusable(), std::vector<Selectable*>{&ok});
    EXPECT_TRUE(focus->Next());
    EXPECT_EQ(focus->focused(), &ok);

    ok.gameObject().SetActive(false);
    Frame();
    EXPECT_EQ(focus->focused(), nullptr);
    EXPECT_FALSE(focus->Press());
    EXPECT_TRUE(clicked.empty());
}

TEST_F(UiFocusTest, AButtonOffTheScreenCannotTakeTheFocus) {
    Button& away = MakeButton("away", {2500.f, 500.f, 200.f, 100.f});
    Frame();
    EXPECT_FALSE(UiFocus::CanFocus(away));
    ASSERT_TRUE(focus->SetFocus(quit));
    EXPECT_FALSE(focus->Move({1.f, 0.f}));
}

}  // namespace
