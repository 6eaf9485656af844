// The HUD lives for the whole run but belongs to the maps: on the first menu a new player's touches
// and clicks reach the menu, not the HUD's full-screen look zone.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/host/HeadlessHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "src/hud/GameUIManager.h"

using namespace engine;

namespace {

// The start-up chain up to the first menu, faded in.
class FirstMenu : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<HeadlessHost>();
        ASSERT_TRUE(host->LoadScene(0));
        Run("wait 15.2\nexpect-scene 2\nexpect loading false\nslide-age 1 30 0\nclick age_clickagree");
        ASSERT_NE(GameUIManager::instance, nullptr);
        play = GameObject::Find("play_button");
        ASSERT_NE(play, nullptr);
    }
    void Run(const std::string& script) {
        const ScriptResult result = host->Run(script);
        ASSERT_TRUE(result.passed()) << result.message;
    }
    Vector2 PlayCentre() const { return play->GetComponent<RectTransform>()->screenRect().center(); }
    // A mouse click (move, press, release) at the centre of the object's drawn rectangle.
    void ClickWithTheMouse(const GameObject& target) {
        Input::FeedMouseMove(target.GetComponent<RectTransform>()->screenRect().center());
        host->Step();
        Input::FeedMouseButton(0, true);
        host->Step();
        Input::FeedMouseButton(0, false);
        host->Step();
    }

    std::unique_ptr<HeadlessHost> host;
    GameObject* play = nullptr;
};

TEST_F(FirstMenu, NoPartOfTheHudTakesInput) {
    EXPECT_EQ(host->Probe("shown.gameUIContent"), "false");
    const Transform& hud = GameUIManager::instance->transform();
    std::set<std::string> hudTargets;  // HUD graphics topmost anywhere on a grid over the screen
    constexpr int kGrid = 12;
    for (int gy = 0; gy < kGrid; ++gy) {
        for (int gx = 0; gx < kGrid; ++gx) {
            const Vector2 point{Screen::width * (gx + 0.5f) / kGrid, Screen::height * (gy + 0.5f) / kGrid};
            const Graphic* hit = EventSystem::current()->Raycast(point);
            if (hit && hit->transform().IsChildOf(hud)) hudTargets.insert(hit->name());
        }
    }
    EXPECT_TRUE(hudTargets.empty()) << *hudTargets.begin() << " takes the menu's input";
    const Graphic* atPlay = EventSystem::current()->Raycast(PlayCentre());
    ASSERT_NE(atPlay, nullptr);
    EXPECT_EQ(&atPlay->gameObject(), play);
}

// The desktop's mouse: a click on Play opens the mode window, whose Play starts the game; its map
// shows the HUD again; after a game played with the mouse look (F1), the menu takes the mouse again.
TEST_F(FirstMenu, ClickingPlayWithTheMouseStartsAGame) {
    for (int game = 0; game < 2; ++game) {
        const size_t logMark = host->log().size();
        ClickWithTheMouse(*play);
        const GameObject* start = GameObject::Find("play_start");
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(start->activeInHierarchy()) << "the mode window opens";
        ClickWithTheMouse(*start);
        EXPECT_TRUE(host->LogContains("Start Fade Out to Scene 3 with duration = 1", logMark))
            << "game " << game;
        Run("wait 3.2\nexpect-scene 3\nexpect shown.gameUIContent true\nexpect shown.joystick true");
        Run("wait 3\nkey F1\nexpect mobileInput false\nclick pause_clickbutton\nclick pause_backtomenu\nwait "
            "5.8\n"
            "expect-scene 2\nexpect loading false");
        play = GameObject::Find("play_button");
        ASSERT_NE(play, nullptr);
    }
}

}  // namespace
