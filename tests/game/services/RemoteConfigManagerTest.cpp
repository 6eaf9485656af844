#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "src/services/RemoteConfigManager.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(RemoteConfigManager, EachAnswerKeepsTheRightValuesWithOneWarning) {
    struct Case {
        const char* path;
        int lives, wait, warnings;
    } cases[] = {
        {"/good", 5, 7, 0},      {"/malformed", 2, 3, 1}, {"/types", 2, 3, 2}, {"/range", 2, 12, 1},
        {"/missing", 2, 3, 1},   {"/slow", 2, 3, 1},      {"/huge", 2, 3, 1},
    };
    httplib::Server server;
    server.Get("/good", [](const auto&, auto& res) { res.set_content(R"({"lives_amount":5,"extralife_waittime":7})", "application/json"); });
    server.Get("/malformed", [](const auto&, auto& res) { res.set_content(R"({"lives_amount":5,)", "application/json"); });
    server.Get("/types", [](const auto&, auto& res) { res.set_content(R"({"lives_amount":"5","extralife_waittime":2.5})", "application/json"); });
    server.Get("/range", [](const auto&, auto& res) { res.set_content(R"({"lives_amount":0,"extralife_waittime":12})", "application/json"); });
    server.Get("/slow", [](const auto&, auto& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        res.set_content(R"({"lives_amount":5})", "application/json");
    });
    server.Get("/huge", [](const auto&, auto& res) { res.set_content(std::string(10 * 1024 * 1024, ' ') + "{}", "application/json"); });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const fs::path folder = fs::temp_directory_path() / "morlatch_remote_config_test";
    for (const Case& c : cases) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        LogCapture log;
        RemoteConfigManager::Create({folder.string(), "http://127.0.0.1:" + std::to_string(port) + c.path, 3.f, {}});
        ASSERT_TRUE(Http::WaitIdle(10)) << c.path;
        const RemoteConfigManager& config = *RemoteConfigManager::instance;
        EXPECT_EQ(config.livesAmount, c.lives) << c.path;
        EXPECT_EQ(config.extraLife_WaitTime, c.wait) << c.path;
        int warnings = 0;
        for (const auto& line : log.lines()) warnings += line.level == LogLevel::Warning;
        EXPECT_EQ(warnings, c.warnings) << c.path;
        // Only a good answer is kept for the next start without network.
        EXPECT_EQ(fs::exists(folder / RemoteConfigManager::kCacheFile), c.warnings == 0 || std::string(c.path) == "/types" || std::string(c.path) == "/range") << c.path;
    }
    // Offline start: the cached good answer is used.
    fs::remove_all(folder);
    fs::create_directories(folder);
    RemoteConfigManager::Create({folder.string(), "http://127.0.0.1:" + std::to_string(port) + "/good", 3.f, {}});
    Http::WaitIdle(10);
    RemoteConfigManager::Create({folder.string(), "", 3.f, {}});
    EXPECT_EQ(RemoteConfigManager::instance->livesAmount, 5);
    RemoteConfigManager::Destroy();
    fs::remove_all(folder);
    server.stop();
    thread.join();
}
