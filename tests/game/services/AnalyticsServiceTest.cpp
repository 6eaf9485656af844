/*
 * Checks how analytics events are written to a log file, queued, and posted in batches to a
 * collector. Each test begins with a fresh folder that holds both the preferences and the
 * service's files, so a second service on the same folder plays the part of the next run. The
 * collector is a real HTTP server on its own thread and the service sends in the background. Tests
 * therefore step the service through Run, which waits for the requests, before reading what the
 * collector received.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/platform/Prefs.h"
#include "src/services/AnalyticsService.h"

using namespace engine;
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// A collector on 127.0.0.1 that refuses batches while `down` and keeps the event names it accepted.
class Collector {
public:
    // Binds to a free port before the listening thread starts, so url() has its final value. The
    // constructor then waits until the server is running, so a test's first post cannot arrive too
    // early.
    Collector() {
        server_.Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            // Counted before the refusal, so posts() includes batches that were turned away; the
            // retry test depends on that.
            ++posts_;
            if (down) {
                res.status = 503;
                return;
            }
            // With exceptions switched off, a malformed body gives a discarded value, which is
            // answered with 400 instead of throwing inside the handler.
            const json batch = json::parse(req.body, nullptr, false);
            if (batch.is_discarded()) {
                res.status = 400;
                return;
            }
            for (const json& event : batch["events"]) names_.push_back(event["name"].get<std::string>());
            user_ = batch["user"].get<std::string>();
            res.set_content("{}", "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Collector() {
        // Stopping makes the listening call return; joining first would wait forever.
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }
    // Returns a copy taken under the lock, because the server thread may be appending names at the
    // same time.
    std::vector<std::string> names() {
        std::lock_guard<std::mutex> lock(mutex_);
        return names_;
    }
    int posts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return posts_;
    }
    std::string user() {
        std::lock_guard<std::mutex> lock(mutex_);
        return user_;
    }
    // Atomic because the test sets it without the mutex while the server thread reads it.
    std::atomic<bool> down{false};

private:
    httplib::Server server_;
    std::mutex mutex_;
    std::vector<std::string> names_;
    std::string user_;
    int posts_ = 0;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace

class AnalyticsServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_TRUE(Prefs::Open(folder.string()));
    }
    void TearDown() override {
        // Closes the store before its folder is deleted.
        Prefs::Close();
        fs::remove_all(folder);
    }
    // Three events fill a batch, and the 1000 s flush interval never comes due in these tests, so
    // a partial batch leaves only through Flush. The retry delay is short enough for a refused
    // batch to be tried again within 1.5 s.
    AnalyticsService::Settings Settings(const std::string& endpoint) {
        AnalyticsService::Settings s;
        s.folder = folder.string();
        s.endpoint = endpoint;
        s.batchSize = 3;
        s.flushSeconds = 1000.f;
        s.retrySeconds = 0.5f;
        return s;
    }
    // Runs the service's frames (0.1 s each) while the background requests finish.
    static void Run(AnalyticsService& service, float seconds) {
        for (float t = 0.f; t < seconds; t += 0.1f) {
            service.Update(0.1f);
            // Lets the requests started by this update finish before the next frame, so results do
            // not depend on how fast the server thread runs.
            Http::WaitIdle(2);
        }
    }
    std::vector<nlohmann::ordered_json> LogLines(const char* file = "analytics.jsonl") {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream in(folder / file);
        // Parsed as ordered_json because plain json sorts its keys, which would hide the parameter
        // order a test compares.
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }
    const fs::path folder = fs::temp_directory_path() / "morlatch_analytics_test";
};

TEST_F(AnalyticsServiceTest, EventsAreWrittenInOrderAndPostedInBatchesWithTheInstallId) {
    Collector collector;
    AnalyticsService service(Settings(collector.url()));
    const std::string id = service.userId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(AnalyticsService::InstallId(), id) << "the id is kept, not drawn again";

    service.LogEvent("StartGame", {{"GameMode", std::string("HARD")}});
    service.LogEvent("GameOver", {{"GameMode", std::string("HARD")}, {"ExtraLifeNumber", 2}});
    Run(service, 0.3f);
    EXPECT_EQ(collector.posts(), 0) << "a partial batch waits";
    // The third event completes the batch, so all three go out without a flush.
    service.LogEvent("LeaveGame", {});
    Run(service, 0.3f);
    EXPECT_EQ(collector.names(), (std::vector<std::string>{"StartGame", "GameOver", "LeaveGame"}));
    EXPECT_EQ(collector.user(), id);
    EXPECT_EQ(service.queued(), 0u);

    // A flush sends a partial batch at once.
    service.LogEvent("CompleteGame", {});
    service.Flush();
    Run(service, 0.3f);
    EXPECT_EQ(collector.names().back(), "CompleteGame");

    const auto lines = LogLines();
    // The log holds every event, whether it was sent in the full batch or by the flush.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1]["name"], "GameOver");
    EXPECT_EQ(lines[1]["params"].dump(), R"({"GameMode":"HARD","ExtraLifeNumber":2})") << "parameters keep their order";
}

TEST_F(AnalyticsServiceTest, EventsRefusedOrNotSentBeforeClosingGoOutNextRunInOrder) {
    Collector collector;
    collector.down = true;
    {
        AnalyticsService service(Settings(collector.url()));
        // One full batch of three plus D, which stays behind as a partial one.
        for (const char* name : {"A", "B", "C", "D"}) service.LogEvent(name, {});
        LogCapture log;
        Run(service, 1.5f);
        EXPECT_GE(collector.posts(), 2) << "a refused batch is tried again";
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Analytics batch not sent"));
        // Refused events stay in the queue: A, B and C from the failed batch, and D, which was
        // still waiting.
        EXPECT_EQ(service.queued(), 4u);
    }
    // The app closed with four events unsent; the next run sends them first.
    collector.down = false;
    AnalyticsService next(Settings(collector.url()));
    EXPECT_EQ(next.queued(), 4u);
    next.LogEvent("E", {});
    // Five events at three to a batch would leave two waiting, so the flush is needed to get D and
    // E out.
    next.Flush();
    Run(next, 0.5f);
    EXPECT_EQ(collector.names(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(next.queued(), 0u);
}

TEST_F(AnalyticsServiceTest, TheLogRotatesAtOneMegabyteKeepingOneOlderFileAndNoEndpointSendsNothing) {
    AnalyticsService service(Settings(""));
    const std::string filler(2000, 'x');
    // 1200 events of 2000 characters are at least 2.4 MB, enough to pass the limit twice. The
    // second rotation must therefore replace the older file and not start a third.
    for (int i = 0; i < 1200; ++i) service.LogEvent("Filler", {{"text", filler}});
    const auto size = fs::file_size(folder / "analytics.jsonl");
    EXPECT_LE(size, AnalyticsService::kMaxLogBytes);
    EXPECT_TRUE(fs::exists(folder / "analytics.1.jsonl"));
    EXPECT_LE(fs::file_size(folder / "analytics.1.jsonl"), AnalyticsService::kMaxLogBytes);
    EXPECT_FALSE(fs::exists(folder / "analytics.2.jsonl"));
    EXPECT_EQ(service.queued(), 0u) << "without an endpoint nothing waits to be sent";
    EXPECT_FALSE(fs::exists(folder / "analytics_queue.jsonl"));
}
