/*
 * Checks the table of web links from two sides: a small JSON file written for the test, with good
 * and bad entries side by side, and the game's own table. The first goes through Load with the log
 * captured, since a refused entry shows up as an empty address plus a warning. The second asks the
 * shared table for the names the game uses.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "src/core/GameLinks.h"

using namespace engine;
namespace fs = std::filesystem;

// Only http and https addresses of the table are kept; anything else is dropped with a warning that
// names the field, so no link can run a command or open a local file.
TEST(GameLinks, KeepsOnlyWebAddressesAndNamesWhatItDrops) {
    const fs::path file = fs::temp_directory_path() / "morlatch_links_test.json";
    // The raw string needs its own delimiter because `alert(1)"` would otherwise end it. The
    // unnamed stream closes at the end of the statement, so the file is complete before Load reads
    // it.
    std::ofstream(file) << R"json({
        "_comment": "kept out",
        "rateUrl": "https://example.com/rate",
        "privacy": "http://example.com/privacy",
        "script": "javascript:alert(1)",
        "local": "file:///etc/passwd",
        "shell": "https://x.com/$(rm -rf ~)\n",
        "number": 5
    })json";
    LogCapture log;
    const GameLinks links = GameLinks::Load(file.string());
    EXPECT_EQ(links.rateUrl, "https://example.com/rate");
    EXPECT_EQ(links.Url("privacy"), "http://example.com/privacy");
    for (const char* dropped : {"script", "local", "shell", "number", "_comment"}) {
        EXPECT_EQ(links.Url(dropped), "") << dropped;
        // Names with a leading underscore must yield no address either, but no warning is asked of
        // them.
        if (dropped[0] != '_') {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("'") + dropped + "'")) << dropped;
        }
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'chapterTwoStoreUrl' is missing or not text"));
    fs::remove(file);
}

TEST(GameLinks, TheGamesTableHasEveryAddressItOpens) {
    const GameLinks& links = GameLinks::Get();
    for (const char* name : {"rateUrl", "chapterTwoStoreUrl", "privacy", "userAgreement", "twitter", "facebook",
                             "instagram", "discord", "youtube", "merch", "developerPage"}) {
        EXPECT_TRUE(Application::IsOpenableUrl(links.Url(name))) << name;
        // rfind from position 0 can match at the very start and nowhere else, so this is a prefix
        // test.
        EXPECT_EQ(links.Url(name).rfind("https://", 0), 0u) << name << " should be https";
    }
}
