#pragma once
#include <deque>
#include <memory>
#include <string>

#include "src/services/AnalyticsManager.h"

// The game's own analytics service: every event is appended as one JSON line to analytics.jsonl in
// the data folder (kept under 1 MB, one older file beside it) and, when an endpoint is set, queued
// and posted in batches in the background. The queue is a file too, so what was not sent before the
// app closed goes out on the next run; a failed post is retried later with the same events, in order.
class AnalyticsService : public AnalyticsSink {
public:
    struct Settings {
        std::string folder;           // the per-user data folder
        std::string endpoint;         // empty: nothing is sent
        int batchSize = 20;
        float flushSeconds = 30.f;    // a partial batch waits at most this long
        float retrySeconds = 5.f;     // first wait after a failed post; doubles up to maxRetrySeconds
        float maxRetrySeconds = 300.f;
        float timeoutSeconds = 10.f;
    };
    static constexpr size_t kMaxLogBytes = 1024 * 1024;
    static constexpr size_t kMaxQueued = 5000;  // the oldest events go first past this
    static constexpr const char* kInstallIdKey = "analytics_install_id";

    explicit AnalyticsService(Settings settings);

    void LogEvent(const std::string& name, const AnalyticsParams& params) override;
    void Flush() override;
    std::string userId() const override { return userId_; }
    void Update(float deltaSeconds) override;

    size_t queued() const { return queue_.size(); }
    bool posting() const { return inFlight_ > 0; }

    // The random install id kept in the preferences, made on the first run.
    static std::string InstallId();

private:
    void Post();
    void SaveQueue();
    std::string logPath() const;

    Settings settings_;
    std::string userId_;
    std::deque<std::string> queue_;  // one JSON event each, oldest first
    size_t inFlight_ = 0;            // events of the post under way (the front of the queue)
    float sinceFlush_ = 0.f;
    float retryIn_ = 0.f;
    float retryWait_ = 0.f;
    bool flushAsked_ = false;
    int generation_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // answers after the service went are dropped
};
