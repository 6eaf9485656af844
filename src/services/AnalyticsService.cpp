/*
 * Writes events as JSON lines to a log in the data folder and, when an endpoint is set, queues
 * them for Post to send in batches over HTTP. LogEvent, Flush and Update can each start a post,
 * but inFlight_ allows one at a time. A failed post starts a wait that only Update counts down, so
 * Update must keep being called for retries to happen. The queue file gains a line per event and
 * is rewritten from memory after a successful batch.
 */
#include "src/services/AnalyticsService.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include <random>

#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/net/Http.h"
#include "engine/platform/Prefs.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
const char* kQueueFile = "analytics_queue.jsonl";
}

std::string AnalyticsService::InstallId() {
    std::string id = Prefs::GetString(kInstallIdKey, "");
    // Only the length is checked: a missing value or one of another length is replaced by a new
    // id, which is then stored.
    if (id.size() == 32) return id;
    // Every install must get its own id, so it comes from the system's entropy; the headless host
    // derives it from the run's seed instead (without drawing from the game's stream), so a seeded
    // run replays exactly.
    static const char* hex = "0123456789abcdef";
    std::random_device entropy;
    uint64_t mix = Random::seed();
    auto next = [&]() -> uint32_t {
        if (Application::platform() != Platform::Headless) return entropy();
        mix += 0x9E3779B97F4A7C15ull;  // splitmix64
        uint64_t z = mix;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>(z ^ (z >> 31));
    };
    id.clear();
    // The mask keeps the low four bits, an index from 0 to 15, so 32 digits carry 128 bits.
    for (int i = 0; i < 32; ++i) id += hex[next() & 15u];
    Prefs::SetString(kInstallIdKey, id);
    return id;
}

AnalyticsService::AnalyticsService(Settings settings) : settings_(std::move(settings)) {
    userId_ = InstallId();
    if (!settings_.endpoint.empty()) {
        const std::string refused = Http::CheckUrl(settings_.endpoint);
        if (!refused.empty()) {
            Log::Warning("Analytics endpoint " + Log::Quote(settings_.endpoint) + " refused: " + refused +
                         "; events are only written to the data folder");
            // An empty endpoint is the switch for sending: LogEvent, Update and Post all stop at
            // it, while the log is still written.
            settings_.endpoint.clear();
        }
    }
    if (settings_.folder.empty()) settings_.endpoint.clear();
    std::ifstream in(fs::path(settings_.folder) / kQueueFile);
    // Post pastes these lines into its body without parsing them, so a line cut short by a crash
    // is skipped here; otherwise it would make the whole batch invalid JSON.
    for (std::string line; std::getline(in, line);)
        if (nlohmann::json::accept(line)) queue_.push_back(line);
    // Only the memory copy is emptied. The file stays as it is, so its events can still go out in
    // a run that has an endpoint.
    if (settings_.endpoint.empty()) queue_.clear();
    retryWait_ = settings_.retrySeconds;
}

std::string AnalyticsService::logPath() const { return (fs::path(settings_.folder) / "analytics.jsonl").string(); }

void AnalyticsService::LogEvent(const std::string& name, const AnalyticsParams& params) {
    // ordered_json keeps the insertion order, where plain json would sort the keys. dump() without
    // an indent escapes newlines inside strings, so an event stays on one line.
    nlohmann::ordered_json event;
    event["name"] = name;
    event["user"] = userId_;
    event["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch()).count();
    // Starting from an object makes an event without parameters write {} instead of null.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params)
        std::visit([&, k = key](const auto& v) { values[k] = v; }, value);
    event["params"] = values;
    const std::string line = event.dump();

    if (settings_.folder.empty()) return;  // no data folder (tools): nothing is kept or sent
    std::error_code ec;
    const std::string path = logPath();
    // The 1 counts the newline. A log of 1048500 bytes and a line of 100 make 1048601, above
    // 1048576, so the log is moved aside first, replacing the older one.
    if (fs::exists(path, ec) && fs::file_size(path, ec) + line.size() + 1 > kMaxLogBytes) {
        fs::rename(path, (fs::path(settings_.folder) / "analytics.1.jsonl"), ec);
    }
    std::ofstream out(path, std::ios::app);
    out << line << '\n';
    if (!out) Log::Warning("Analytics could not write " + Log::Quote(path));

    if (settings_.endpoint.empty()) return;
    queue_.push_back(line);
    while (queue_.size() > kMaxQueued && queue_.size() > inFlight_) queue_.pop_front();
    std::ofstream q(fs::path(settings_.folder) / kQueueFile, std::ios::app);
    q << line << '\n';
    if (queue_.size() >= static_cast<size_t>(settings_.batchSize)) Post();
}

void AnalyticsService::Flush() {
    // The wish is remembered because Post does nothing during another post or a retry wait; the
    // flag stays set until a successful post leaves the queue empty.
    flushAsked_ = true;
    Post();
}

void AnalyticsService::Update(float deltaSeconds) {
    if (settings_.endpoint.empty()) return;
    sinceFlush_ += deltaSeconds;
    // During a retry wait the batch size and flush triggers below are not looked at, and Post
    // refuses too, so a failing server is not called more often.
    if (retryIn_ > 0.f) {
        retryIn_ -= deltaSeconds;
        if (retryIn_ > 0.f) return;
        retryIn_ = 0.f;
        Post();
        return;
    }
    if (!queue_.empty() && (flushAsked_ || sinceFlush_ >= settings_.flushSeconds ||
                            queue_.size() >= static_cast<size_t>(settings_.batchSize)))
        Post();
}

void AnalyticsService::Post() {
    if (settings_.endpoint.empty() || inFlight_ > 0 || retryIn_ > 0.f || queue_.empty()) return;
    // At least one event is taken even if batchSize is zero or negative.
    inFlight_ = std::min(queue_.size(), static_cast<size_t>(std::max(1, settings_.batchSize)));
    std::string body = "{\"user\":" + nlohmann::json(userId_).dump() + ",\"events\":[";
    for (size_t i = 0; i < inFlight_; ++i) body += (i ? "," : "") + queue_[i];
    body += "]}";
    sinceFlush_ = 0.f;
    const int generation = ++generation_;
    Http::Send({"POST", settings_.endpoint, std::move(body), "application/json", settings_.timeoutSeconds},
               [this, generation, alive = std::weak_ptr<int>(alive_)](const HttpResponse& response) {
                   // The alive test must come first: once the service is gone, generation_ can no
                   // longer be read through this.
                   if (alive.expired() || generation != generation_) return;
                   if (response.ok()) {
                       queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(inFlight_));
                       inFlight_ = 0;
                       retryWait_ = settings_.retrySeconds;
                       SaveQueue();
                       // With 45 events and batches of 20, a flush sends 20, 20 and 5. Without
                       // one, the last 5 wait for Update's timer or a full batch.
                       if (queue_.empty()) flushAsked_ = false;
                       else if (flushAsked_ || queue_.size() >= static_cast<size_t>(settings_.batchSize)) Post();
                       return;
                   }
                   inFlight_ = 0;
                   Log::Warning("Analytics batch not sent (" +
                                (response.error.empty() ? "status " + std::to_string(response.status) : response.error) +
                                "); retrying in " + std::to_string(static_cast<int>(retryWait_)) + " s");
                   // The events stay at the front of the queue for the next try. With the default
                   // settings the waits run 5, 10, 20, 40, 80, 160 and then 300 seconds; a success
                   // starts again at 5.
                   retryIn_ = retryWait_;
                   retryWait_ = std::min(retryWait_ * 2.f, settings_.maxRetrySeconds);
               });
}

void AnalyticsService::SaveQueue() {
    const fs::path path = fs::path(settings_.folder) / kQueueFile;
    const fs::path temp = fs::path(settings_.folder) / (std::string(kQueueFile) + ".tmp");
    {
        // The new queue goes to a temporary file that then replaces the old one, so a crash while
        // writing leaves the old queue whole. The block closes the stream before the rename.
        std::ofstream out(temp, std::ios::trunc);
        for (const std::string& line : queue_) out << line << '\n';
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
}
