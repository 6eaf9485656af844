/*
 * Checks that a cross-promotion notice is offered at most once after each game, and that the
 * notice table keeps only usable entries. The fixture starts the program, answers the age question
 * and gives the manager a provider with a single notice. Scripts then play short games and open
 * the play window, and the host's log tells whether a notice was requested, missing or shown. The
 * table test needs no host: it writes a JSON file, loads it and looks at what was kept and what
 * was warned about.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/host/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "src/services/CrossPromoManager.h"
#include "src/services/HouseCrossPromoProvider.h"

using namespace engine;
namespace fs = std::filesystem;

// The program up to its menu, age answered, with one house notice of ours.
class CrossPromo : public ::testing::Test {
protected:
    void SetUp() override {
        Application::ClearOpenedUrls();
        Application::SetUrlHandler([](const std::string&) { return true; });
        host = std::make_unique<HeadlessHost>();
        ASSERT_TRUE(host->LoadScene(0));
        // The age has to be answered first because the question covers the play button. The slider
        // moves to 30 because agreeing at its starting value is refused.
        Run("wait 12\nexpect-scene 2\nslide-age 1 30 0\nclick age_clickagree");
        ASSERT_NE(CrossPromoManager::instance, nullptr);
        // The identifier must match the notice given to the provider below, since that is how the
        // manager asks for it.
        CrossPromoManager::instance->posibleInterstitials = {{"menu_notice", false}};
        CrossPromoManager::instance->UseProvider(std::make_shared<HouseCrossPromoProvider>(
            std::vector<HouseCrossPromoProvider::Notice>{
                {"menu_notice", "menus_chapter_two", "menus_complete_text", "https://example.com/other-game"}}));
    }
    void TearDown() override {
        host.reset();
        Application::SetUrlHandler(nullptr);
        Application::ClearOpenedUrls();
    }
    void Run(const std::string& script) {
        const ScriptResult result = host->Run(script);
        ASSERT_TRUE(result.passed()) << result.message;
    }
    // Counts matching lines over the host's whole log, which is not cleared between steps. An
    // unchanged total therefore means that nothing new was logged.
    int LogCount(const std::string& text) const {
        int count = 0;
        for (const auto& line : host->log()) count += line.text.find(text) != std::string::npos;
        return count;
    }
    std::unique_ptr<HeadlessHost> host;
};

// Before any game nothing is offered. Back from a game, the play window's first opening asks for a
// notice (this one was never prepared: it is asked for again and nothing shows) and its second opening
// asks nothing; back from the next game the prepared notice shows, and "open" opens its page.
TEST_F(CrossPromo, OneNoticeAtMostOnTheFirstOpeningAfterAGame) {
    // One round from the menu into the game scene and back through the pause window. The waits
    // leave time for the scene changes, and the scene checks stop the script if one did not
    // happen.
    const std::string game =
        "click playsettings_clickopen\nclick playsettings_clickplay\nwait 3.2\nexpect-scene 3\n"
        "click pause_clickbutton\nclick pause_backtomenu\nwait 5.8\nexpect-scene 2\nexpect loading false";
    Run("click playsettings_clickopen\nframes 1\nexpect crossPromoShown false\nclick playsettings_clickclose");
    // Nothing shown could also mean a request that found nothing, so the log is checked to prove
    // that no request was made.
    EXPECT_FALSE(host->LogContains("no interstitials available to show"));

    Run(game);
    Run("click playsettings_clickopen\nframes 1\nexpect crossPromoShown false");
    EXPECT_TRUE(host->LogContains("request location, not available interstitial yet: menu_notice"));
    EXPECT_EQ(LogCount("no interstitials available to show"), 1);
    Run("click playsettings_clickclose\nclick playsettings_clickopen\nframes 1\nexpect crossPromoShown false");
    EXPECT_EQ(LogCount("no interstitials available to show"), 1) << "the second opening asks nothing";
    // The game script begins by opening this window, so it has to be closed first.
    Run("click playsettings_clickclose");

    Run(game);
    Run("click playsettings_clickopen\nframes 1\nexpect crossPromoShown true");
    EXPECT_TRUE(host->LogContains("available interstitial location: menu_notice"));
    EXPECT_TRUE(host->LogContains("Show crosspromo: menu_notice"));
    Run("click crosspromo_open\nframes 1\nexpect crossPromoShown false");
    // SetUp emptied the list, so a single entry means the button opened one page and nothing else
    // did.
    ASSERT_EQ(Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(Application::OpenedUrls()[0], "https://example.com/other-game");
}

TEST(HouseCrossPromoTable, KeepsCompleteNoticesWithWebPagesAndNamesTheRest) {
    const fs::path file = fs::temp_directory_path() / "morlatch_crosspromo_test.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(file) << R"json({"notices": [
        {"identifier": "a", "titleTerm": "t", "textTerm": "x", "url": "https://example.com/a"},
        {"identifier": "b", "titleTerm": "t", "textTerm": "x", "url": "javascript:alert(1)"},
        {"identifier": "c", "titleTerm": "t", "url": "https://example.com/c"},
        "d"
    ]})json";
    LogCapture log;
    const auto notices = HouseCrossPromoProvider::LoadNotices(file.string());
    // Only the first entry is complete with a web page. The second has a script address, the third
    // lacks its textTerm and the fourth is a plain string. Warnings count from 0, so these are
    // notices[1] to notices[3].
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].identifier, "a");
    for (const char* skipped : {"notices[1]", "notices[2]", "notices[3]"})
        EXPECT_TRUE(log.Contains(LogLevel::Warning, skipped)) << skipped;
    fs::remove(file);
    // The game's own table has no notice yet: nothing is ever shown.
    EXPECT_TRUE(HouseCrossPromoProvider::LoadNotices().empty());
}
