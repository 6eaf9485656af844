/*
 * Serves the game's remote settings from a local HTTP server, one path for each kind of answer,
 * and checks what the manager makes of them. For each path the test empties a temporary folder,
 * creates the manager with that address, waits for the HTTP work to end and compares both values,
 * the number of warnings and the presence of the cache file. The same folder then shows what a
 * failed start does with and without a stored answer.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "src/services/RemoteConfigManager.h"

using namespace engine;
namespace fs = std::filesystem;

// The designed values are 4 lives and 6 s: a fetched answer replaces both (its missing or unusable
// keys take the defaults 2 and 3), any failure keeps the designed ones.
TEST(RemoteConfigManager, EachAnswerGivesTheRightValuesWithItsWarnings) {
    struct Case {
        const char* path;
        int lives, wait, warnings;
        bool kept;  // the answer is kept in the data folder
    } cases[] = {
        {"/good", 5, 7, 0, true},     {"/zero", 0, 5, 0, true},     {"/malformed", 4, 6, 1, false},
        {"/types", 2, 3, 2, true},    {"/range", 2, 30, 1, true},   {"/empty", 2, 3, 0, true},
        {"/missing", 4, 6, 1, false}, {"/slow", 4, 6, 1, false},    {"/huge", 4, 6, 1, false},
    };
    httplib::Server server;
    // The handler keeps its own copy of the body, because it runs later on the server's thread,
    // when this parameter is gone.
    auto answer = [&](const char* path, std::string body) {
        server.Get(path, [body](const auto&, auto& res) { res.set_content(body, "application/json"); });
    };
    answer("/good", R"({"lives_amount":5,"extralife_waittime":7})");
    answer("/zero", R"({"lives_amount":0,"extralife_waittime":5})");
    answer("/malformed", R"({"lives_amount":5,)");
    // A quoted number and a fraction are both unusable, so the values become 2 and 3 with one
    // warning each.
    answer("/types", R"({"lives_amount":"5","extralife_waittime":2.5})");
    // Eleven lives are refused and become 2 with one warning, while a wait of 30 is accepted as it
    // is.
    answer("/range", R"({"lives_amount":11,"extralife_waittime":30})");
    answer("/empty", "{}");
    // JSON allows spaces before the object, so only its size sets this answer apart from the
    // accepted "{}" of /empty.
    answer("/huge", std::string(10 * 1024 * 1024, ' ') + "{}");
    server.Get("/slow", [](const auto&, auto& res) {
        // Longer than the 3.f in the settings below, so the answer comes too late and the designed
        // 4 and 6 stay.
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        res.set_content(R"({"lives_amount":5})", "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    const fs::path folder = fs::temp_directory_path() / "morlatch_remote_config_test";
    auto start = [&](const std::string& endpoint) {
        RemoteConfigManager::Settings settings{folder.string(), endpoint, 3.f, {}};
        settings.livesAmount = 4;
        settings.extraLife_WaitTime = 6;
        RemoteConfigManager::Create(settings);
        return Http::WaitIdle(10);
    };
    for (const Case& c : cases) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Opened before the start and anew for each case, so a warning is counted only for the
        // path that caused it.
        LogCapture log;
        ASSERT_TRUE(start(base + c.path)) << c.path;
        const RemoteConfigManager& config = *RemoteConfigManager::instance;
        EXPECT_EQ(config.livesAmount, c.lives) << c.path;
        EXPECT_EQ(config.extraLife_WaitTime, c.wait) << c.path;
        int warnings = 0;
        for (const auto& line : log.lines()) warnings += line.level == LogLevel::Warning;
        EXPECT_EQ(warnings, c.warnings) << c.path;
        EXPECT_EQ(fs::exists(folder / RemoteConfigManager::kCacheFile), c.kept) << c.path;
    }

    // A later start without network keeps the designed values although an earlier run fetched others.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // This stores 5 and 7, so finding 4 and 6 after the failed start shows that stored values are
    // not applied.
    ASSERT_TRUE(start(base + "/good"));
    LogCapture offline;
    ASSERT_TRUE(start(base + "/missing"));
    EXPECT_EQ(RemoteConfigManager::instance->livesAmount, 4);
    EXPECT_EQ(RemoteConfigManager::instance->extraLife_WaitTime, 6);
    EXPECT_TRUE(offline.Contains("using cached values from a previous session"));
    // With no address configured and nothing ever fetched, the designed values stay.
    fs::remove(folder / RemoteConfigManager::kCacheFile);
    LogCapture unset;
    ASSERT_TRUE(start(""));
    EXPECT_EQ(RemoteConfigManager::instance->livesAmount, 4);
    EXPECT_TRUE(unset.Contains("using default values"));
    RemoteConfigManager::Destroy();
    fs::remove_all(folder);
    // The thread sits in listen_after_bind until the server stops, so joining it first would wait
    // forever.
    server.stop();
    thread.join();
}
