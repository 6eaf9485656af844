#pragma once
#include <memory>
#include <string>
#include <vector>

// The few values the studio may change without an update: the lives of a new game, the extra-life
// countdown and replacement texts for chosen translation terms. Fetched once at start in the
// background; nothing waits for it. Only an answer fetched in this run changes anything: a start
// without network keeps the designed values, even when an earlier run fetched others (the answer
// kept in the data folder only tells the log that one exists).
class RemoteConfigManager {
public:
    static inline RemoteConfigManager* instance = nullptr;

    struct Settings {
        std::string folder;    // the per-user data folder (the last answer)
        std::string endpoint;  // empty: nothing is fetched
        float timeoutSeconds = 3.f;
        std::vector<std::string> keys;  // remote keys holding translation records
        int livesAmount = 2;            // designed values, kept until a fetch succeeds
        int extraLife_WaitTime = 3;
    };
    // Where an answer came from, as the log tells it.
    enum class Origin { Default, Cached, Remote };

    // What a fetched answer without the key (or with an unusable value) gives.
    static constexpr int kDefaultLives = 2, kMinLives = 0, kMaxLives = 10;
    static constexpr int kDefaultWaitTime = 3, kMinWaitTime = 1, kMaxWaitTime = 30;
    static constexpr const char* kCacheFile = "remote_config.json";

    static RemoteConfigManager* Create(Settings settings);
    static void Destroy();

    std::string assignmentId;
    std::vector<std::string> keys;
    int livesAmount = kDefaultLives;
    int extraLife_WaitTime = kDefaultWaitTime;

    bool fetching() const { return fetching_; }

    // Handles a finished fetch. Only a remote answer's text is read; false (with one warning) when it
    // is not a JSON object. Each unusable value takes its key's default with its own warning.
    bool ApplyRemoteSettings(Origin origin, const std::string& text = "");
    // One translation record {"id", "en", "es", "ru", "pt", "de", "zh", "fr"}; an unknown term is skipped.
    bool UpdateTermFromJson(const std::string& json);

private:
    explicit RemoteConfigManager(Settings settings);
    void Config();
    void OnFetched(bool ok, const std::string& body);

    Settings settings_;
    bool fetching_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
