// The pause window of a game in progress: Escape on the desktop, the trip to the background, and the
// lives it shows.
#include "engine/input/Cursor.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/ui/Text.h"
#include "src/flow/GameManager.h"
#include "src/flow/GameplayPauseController.h"
#include "src/player/PlayerController.h"
#include "src/player/PlayerInteraction.h"
#include "tests/game/flow/NewGame.h"

using namespace engine;

namespace {

using PauseTest = NewGame;

void ExpectPaused(const HeadlessHost& host, bool paused) {
    EXPECT_EQ(host.Probe("paused"), paused ? "true" : "false");
    EXPECT_EQ(host.Probe("timeScale"), paused ? "0" : "1");
    EXPECT_EQ(host.Probe("active.pause_window"), paused ? "true" : "false");
}

// With the mouse look the cursor is locked; the pause frees it for the window's buttons and going on
// locks it again.
TEST_F(PauseTest, EscapePausesFreesTheCursorAndResumes) {
    PlayerController::instance->mobileInput = false;
    PlayerInteraction::instance->UpdateCursorByInputMode();
    ASSERT_EQ(Cursor::lockState, CursorLockMode::Locked);

    Run("key Escape");
    ExpectPaused(*host, true);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible);
    Run("wait 1");
    ExpectPaused(*host, true);

    Run("key Escape");
    ExpectPaused(*host, false);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible);

    Run("key Escape\nclick pause_continue");  // the window's own button goes on just the same
    ExpectPaused(*host, false);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
}

// A departure by van and the arrival's fade are no time to pause; the next map, once it plays, is.
TEST_F(PauseTest, EscapeWaitsForTheGameInProgress) {
    Run("travel CAFETERIA\nexpect gameplayState Ending\nkey Escape");
    ExpectPaused(*host, false);
    Run("wait 5.2\nexpect-scene 5\nexpect loading true\nkey Escape");
    ExpectPaused(*host, false);
    Run("wait 4.8\nexpect loading false\nexpect gameplayState Playing\nkey Escape");
    ExpectPaused(*host, true);
}

struct LivesCase {
    const char* language;
    int livesUsed;
    const char* text;
};

class PauseLives : public NewGame, public ::testing::WithParamInterface<LivesCase> {
protected:
    void TearDown() override {
        NewGame::TearDown();
        LocalizationManager::SetCurrentLanguage("English");
    }
};

TEST_P(PauseLives, TheWindowSaysHowManyLivesAreLeft) {
    const LivesCase& c = GetParam();
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage(c.language));
    GameManager::instance->extraLifeUsedAmount = c.livesUsed;
    Run("click pause_clickbutton");
    ASSERT_TRUE(GameplayPauseController::instance->lifeAmountText);
    EXPECT_EQ(GameplayPauseController::instance->lifeAmountText->text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Flow, PauseLives,
    ::testing::Values(LivesCase{"English", 0, "Lives left: 2"}, LivesCase{"English", 2, "Lives left: 0"},
                      LivesCase{"Spanish", 1, "Vidas restantes: 1"}, LivesCase{"Chinese", 0, "剩余生命：2"}),
    [](const auto& info) { return std::string(info.param.language) + std::to_string(info.param.livesUsed); });

struct BackgroundCase {
    const char* name;
    const char* leave;  // what the front end reports, through the application
    const char* comeBack;
};

class Background : public NewGame, public ::testing::WithParamInterface<BackgroundCase> {};

// The window losing focus, the page hidden, the phone locked: the game pauses with its window and
// stays paused after coming back, until the player goes on.
TEST_P(Background, PausesUntilThePlayerGoesOn) {
    Run(GetParam().leave);
    ExpectPaused(*host, true);
    Run(GetParam().comeBack);
    Run("wait 2");
    ExpectPaused(*host, true);
    Run("click pause_continue");
    ExpectPaused(*host, false);
}

INSTANTIATE_TEST_SUITE_P(Flow, Background,
                         ::testing::Values(BackgroundCase{"pause", "app-pause true", "app-pause false"},
                                           BackgroundCase{"focus", "app-focus false", "app-focus true"},
                                           BackgroundCase{"both", "app-focus false\napp-pause true",
                                                          "app-pause false\napp-focus true"}),
                         [](const auto& info) { return std::string(info.param.name); });

// During a departure the overlay would cover the window, so the pause waits for the next map to
// play; coming back before that leaves the game running.
TEST_F(PauseTest, BackgroundDuringATravelPausesOnArrival) {
    Run("travel CAFETERIA\nwait 3.5\nexpect loading true\napp-pause true");
    ExpectPaused(*host, false);
    Run("wait 1.7\nexpect-scene 5\nexpect loading true");
    ExpectPaused(*host, false);
    Run("wait 4.8\nexpect loading false");
    ExpectPaused(*host, true);

    Run("click pause_continue\napp-pause false\ntravel PARQUE\nwait 3.5\napp-pause true\napp-pause false");
    Run("wait 6.9\nexpect-scene 7\nexpect loading false");
    ExpectPaused(*host, false);
}

TEST_F(PauseTest, BackgroundAfterTheGameIsOverDoesNotPause) {
    GameManager::instance->extraLifeUsedAmount = GameManager::instance->totalLifeAmount;
    Run("catch\nframes 2\nexpect gameplayState GameOver\napp-pause true");
    ExpectPaused(*host, false);
    Run("wait 4.2\nexpect-scene 8");
    ExpectPaused(*host, false);
}

}  // namespace
