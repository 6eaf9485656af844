#pragma once
#include <memory>
#include <string>
#include <vector>

// The few values the studio may change without an update: the lives of a new game, the extra-life
// countdown and replacement texts for chosen translation terms. Fetched once at start in the
// background; nothing waits for it. The last good answer is kept in the data folder and used when
// the next start has no network; with nothing ever fetched the built-in defaults stay.
class RemoteConfigManager {
public:
    static inline RemoteConfigManager* instance = nullptr;

    struct Settings {
        std::string folder;    // the per-user data folder (the cache)
        std::string endpoint;  // empty: nothing is fetched
        float timeoutSeconds = 3.f;
        std::vector<std::string> keys;  // remote keys holding translation records
    };
    static constexpr int kDefaultLives = 2, kMinLives = 1, kMaxLives = 10;
    static constexpr int kDefaultWaitTime = 3, kMinWaitTime = 1, kMaxWaitTime = 30;
    static constexpr const char* kCacheFile = "remote_config.json";

    static RemoteConfigManager* Create(Settings settings);
    static void Destroy();

    std::string assignmentId;
    std::vector<std::string> keys;
    int livesAmount = kDefaultLives;
    int extraLife_WaitTime = kDefaultWaitTime;

    bool fetching() const { return fetching_; }

    // Applies an answer's text; false (with one warning) when it is not a JSON object. Bad values are
    // skipped one by one, each with its warning, and keep what they had.
    bool ApplyRemoteSettings(const std::string& text, bool fromCache);
    // One translation record {"id", "en", "es", "ru", "pt", "de", "zh", "fr"}; an unknown term is skipped.
    bool UpdateTermFromJson(const std::string& json);

private:
    explicit RemoteConfigManager(Settings settings);
    void Config();

    Settings settings_;
    bool fetching_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
