#pragma once
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "src/core/ItemNames.h"

// A parameter value of an event: text or a 32-bit integer.
using AnalyticsValue = std::variant<std::string, int>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

// Where events go: anything with a custom event taking a name and ordered parameters, a flush and a
// user id.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void LogEvent(const std::string& name, const AnalyticsParams& params) = 0;
    virtual void Flush() = 0;
    virtual std::string userId() const = 0;
    virtual void Update(float) {}
};

// Keeps every event in memory; for tools and tests.
class RecordingAnalyticsSink : public AnalyticsSink {
public:
    struct Event {
        std::string name;
        AnalyticsParams params;
        int flushesBefore = 0;
    };
    void LogEvent(const std::string& name, const AnalyticsParams& params) override {
        events.push_back({name, params, flushes});
    }
    void Flush() override { ++flushes; }
    std::string userId() const override { return "recording"; }
    std::vector<Event> events;
    int flushes = 0;
};

// Names the moments of play for the analytics backend; event and parameter names are sent exactly
// as written here. One instance for the whole run.
class AnalyticsManager {
public:
    static inline AnalyticsManager* instance = nullptr;

    // Makes the single manager over a sink (replacing an earlier one) and listens to the game events.
    static AnalyticsManager* Create(std::unique_ptr<AnalyticsSink> sink);
    static void Destroy();

    bool crashReportingEnabled = false;  // scene data; nothing reads it
    std::string userID;

    AnalyticsSink& sink() { return *sink_; }

    // What this run sent, for the game's probes: events by name, the last one with its parameters
    // ("GameMode=NORMAL,ExtraLifeNumber=2") and the flushes asked.
    int sentCount(const std::string& name) const;
    const std::string& lastEvent() const { return lastEvent_; }
    const std::string& lastParams() const { return lastParams_; }
    int flushes() const { return flushes_; }
    void Update(float deltaSeconds) { sink_->Update(deltaSeconds); }

    void OnStartGame();
    void OnCompleteTutorial();
    void OnSolveGamePuzzle(PuzleName puzleName);
    void OnGameOver();
    void OnCompleteGame();
    void OnLeaveGame();
    void ExtraLifePopupOpened();
    void ExtraLifePopupConsumed();
    void ExtraLifePopupSkipped();
    void OnShowRewardedAd(const std::string& placement, const std::string& extra);
    void OnClickZaffle(const std::string& platform);

    void OnDayOver();
    void OnExtraDayAdded();
    void OnShowAd(const std::string& placement);
    void OnClickAd(const std::string& placement);
    void OnClickRewardedAd(const std::string& placement);
    void OnClickVesperine(const std::string& platform);
    void OnClickRate(const std::string& platform);

    // Kept for callers; they send nothing.
    void OnChangeLanguage() {}
    void SetScreen(const std::string&, const std::string&) {}
    void OnBoosterHelpReachItem(const std::string&) {}
    void OnLocationBoosterStart(const std::string&) {}
    void OnUnlockItemLocation(const std::string&) {}
    void OnUnlockPuzzle(const std::string&) {}
    void OnCompletePuzzle(const std::string&) {}

    ~AnalyticsManager();

private:
    explicit AnalyticsManager(std::unique_ptr<AnalyticsSink> sink);
    void Send(const std::string& name, const AnalyticsParams& params, bool flush = false);
    static std::string Lower(std::string text);

    std::unique_ptr<AnalyticsSink> sink_;
    std::vector<std::pair<std::string, int>> sent_;
    std::string lastEvent_, lastParams_;
    int flushes_ = 0;
    std::vector<PuzleName> solvedThisGame_;
    std::vector<std::pair<int, int>> listeners_;  // (event index, id)
};
