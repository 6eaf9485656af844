// The click dispatch: every key of the interface reaches a handler where its buttons are, in any
// letter case, after the button's click sound.
#include <gtest/gtest.h>

#include <memory>

#include "app/host/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/serialize/SceneLoader.h"
#include "src/core/UiKeys.h"
#include "src/menus/PlayWindowController.h"
#include "src/services/UIEventsManager.h"

using namespace engine;

// Boots the whole game without a window and brings it to the main menu, so the tests ask for
// handlers that real scenes have registered.
class UIEvents : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<HeadlessHost>();
        ASSERT_TRUE(host->LoadScene(0));
        Run("wait 12\nexpect-scene 2\nslide-age 1 30 0\nclick age_clickagree");
    }
    void Run(const std::string& script) {
        const ScriptResult result = host->Run(script);
        ASSERT_TRUE(result.passed()) << result.message;
    }
    // Each key is checked with EXPECT and not ASSERT, so one run names every key without a handler
    // instead of only the first.
    static void ExpectAnswered(std::initializer_list<const char*> keys, const char* where) {
        for (const char* key : keys) EXPECT_TRUE(UiKeys::Has(key)) << key << " has no handler in " << where;
    }
    std::unique_ptr<HeadlessHost> host;
};

TEST_F(UIEvents, EveryKeyHasItsHandlerWhereItsButtonsAre) {
    ExpectAnswered({"playsettings_clickopen", "playsettings_clickclose", "playsettings_select_ghostmode",
                    "playsettings_select_normalmode", "playsettings_select_hardmode",
                    "playsettings_select_extrememode", "playsettings_clickplay", "menusettings_clickopen",
                    "menusettings_clickclose", "languagesettings_clickopen", "languagesettings_clickclose",
                    "credits_clickopen", "credits_clickclose", "menusettings_clickprivacy", "click_twitter",
                    "click_facebook", "click_instagram", "click_discord", "click_youtube", "click_merch",
                    "click_tovarine", "chapter_two_clickbutton", "rate_clickevent", "hints_clickopen",
                    "hints_clickclose", "hints_select_items", "hints_select_puzles"},
                   "the menu");
    // The second list is checked only after the play button has led to scene 3, because the
    // handlers asked for there belong to a map and not to the menu.
    Run("click playsettings_clickopen\nclick playsettings_clickplay\nwait 6.2\nexpect-scene 3");
    ExpectAnswered({"interact_clickbutton", "complete_interact_clickbutton", "rechargeshoot_clickbutton",
                    "shoot_clickbutton", "drop_clickbutton", "hide_clickbutton", "crawl_clickbutton",
                    "pause_clickbutton", "pause_continue", "pause_backtomenu", "skipcutscene_clickbutton",
                    "mapselection_clickitem", "mapselection_back", "leavecar_clickbutton",
                    "chapter_two_clickbutton", "rate_clickevent"},
                   "a map");
    // The end windows are created by hand, which saves playing a game to its end before asking for
    // their keys.
    ASSERT_NE(Instantiate("ui/game_over_window"), nullptr);
    ExpectAnswered({"close_completegame_clickevent", "gameover_backtomenu"}, "the end windows");
    ASSERT_NE(Instantiate("ui/zov_diary_window"), nullptr);
    // The diary gets one frame before its keys are asked for, unlike the game over window above.
    Run("frames 1");
    ExpectAnswered({"nextpage_clickevent", "previouspage_clickevent", "closediary_clickevent"}, "the diary");
}

TEST_F(UIEvents, KeysMatchInAnyCaseAfterTheClickSound) {
    ASSERT_NE(UIEventsManager::instance, nullptr);
    ASSERT_NE(PlayWindowController::instance, nullptr);
    // The setup has already clicked a button, so the counter may not be zero. The checks below add
    // to this reading: if it is 1, expectClicks(2) demands 3.
    const int clicks = std::stoi(host->Probe("sound.played.click_button"));
    auto expectClicks = [&](int more) { Run("expect sound.played.click_button " + std::to_string(clicks + more)); };
    // The handler was checked above under "playsettings_clickopen", so the window opens only if
    // the dispatch ignores letter case.
    UIEventsManager::instance->OnClickedUI("PlaySettings_ClickOpen", nullptr, "click_button");
    EXPECT_TRUE(PlayWindowController::instance->isOpen());
    expectClicks(1);
    // A key no one answers still clicks; a button without a sound is silent.
    UIEventsManager::instance->OnClickedUI("no_such_key", nullptr, "click_button");
    // With an empty sound name the count stays at 2, yet the handler still runs and closes the
    // window.
    UIEventsManager::instance->OnClickedUI("playsettings_clickclose", nullptr, "");
    expectClicks(2);
    EXPECT_FALSE(PlayWindowController::instance->isOpen());
    LogCapture log;
    // An empty key is reported in the log, but the click still sounds and brings the count to 3.
    UIEventsManager::instance->OnClickedUI("", nullptr, "click_button");
    EXPECT_TRUE(log.Contains("No se ha especificado un key"));
    expectClicks(3);
}
