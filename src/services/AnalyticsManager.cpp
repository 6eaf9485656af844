/*
 * Turns moments of play into named analytics events and hands them to the sink the manager owns.
 * Some moments arrive through GameEvents subscriptions, made in the constructor and undone in the
 * destructor; the rest come from direct calls to the public methods. Both routes end in Send,
 * which passes the event to the sink, flushes when asked, and then updates the in-memory record
 * behind sentCount, lastEvent and lastParams. Mode and extra-life parameters are read from
 * GameState::current when the event is sent, not when the game began.
 */
#include "src/services/AnalyticsManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "src/core/GameEvents.h"
#include "src/core/GameState.h"
#include "src/core/GameTypes.h"

using namespace engine;

namespace {
// With no current game state the mode falls back to 1, so a GameMode parameter is present even
// when an event is sent outside a game.
std::string ModeName() {
    const int mode = GameState::current ? GameState::current->selectedGameMode : 1;
    return ToString(static_cast<GameMode>(mode));
}
int ExtraLives() { return GameState::current ? GameState::current->extraLifeUsedAmount : 0; }
}  // namespace

AnalyticsManager* AnalyticsManager::Create(std::unique_ptr<AnalyticsSink> sink) {
    // The old manager goes first: its destructor unsubscribes and flushes its sink before the new
    // one subscribes, so no game event reaches two managers. Pointers from an earlier Create are
    // dead after this.
    Destroy();
    instance = new AnalyticsManager(std::move(sink));
    return instance;
}

void AnalyticsManager::Destroy() {
    delete instance;
    instance = nullptr;
}

AnalyticsManager::AnalyticsManager(std::unique_ptr<AnalyticsSink> sink) : sink_(std::move(sink)) {
    // The sink is used at once, so it must not be null. The parameter has been moved from by now
    // and shares its role with the member, so read sink_ here.
    userID = sink_->userId();
    Log::Info("Analytics ID = " + userID);
    // Moments whose order among their listeners does not matter come through the game events.
    listeners_.push_back({0, GameEvents::gameStarted.Subscribe([this] { OnStartGame(); })});
    listeners_.push_back({1, GameEvents::tutorialFinished.Subscribe([this] { OnCompleteTutorial(); })});
    listeners_.push_back({2, GameEvents::puzzleSolved.Subscribe([this](PuzleName p) { OnSolveGamePuzzle(p); })});
    listeners_.push_back({3, GameEvents::gameOver.Subscribe([this] { OnGameOver(); })});
    listeners_.push_back({4, GameEvents::gameCompleted.Subscribe([this] { OnCompleteGame(); })});
}

AnalyticsManager::~AnalyticsManager() {
    // The first number of each pair tells which event issued the id. The cases must match the
    // numbers pushed in the constructor, and a new subscription needs an entry in both places.
    for (auto [event, id] : listeners_) {
        switch (event) {
            case 0: GameEvents::gameStarted.Unsubscribe(id); break;
            case 1: GameEvents::tutorialFinished.Unsubscribe(id); break;
            case 2: GameEvents::puzzleSolved.Unsubscribe(id); break;
            case 3: GameEvents::gameOver.Unsubscribe(id); break;
            case 4: GameEvents::gameCompleted.Unsubscribe(id); break;
        }
    }
    // Comes after the unsubscribing, so no further game event can follow this flush; sink_ itself
    // is destroyed only after this body ends.
    sink_->Flush();
}

std::string AnalyticsManager::Lower(std::string text) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void AnalyticsManager::Send(const std::string& name, const AnalyticsParams& params, bool flush) {
    sink_->LogEvent(name, params);
    // The end of a game must reach the backend even if the player closes the app right after.
    if (flush) {
        sink_->Flush();
        ++flushes_;
    }
    lastEvent_ = name;
    lastParams_.clear();
    // Keeps the caller's parameter order, so a skipped popup with no extra life used in mode
    // NORMAL reads "ExtraLifeNumber=0,GameMode=NORMAL", while a game over puts GameMode first.
    for (const auto& [key, value] : params) {
        if (!lastParams_.empty()) lastParams_ += ",";
        lastParams_ += key + "=" + std::visit([](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int>) return std::to_string(v);
            else return v;
        }, value);
    }
    // A name already in the list is counted and the method returns; only a new name falls through
    // to the push below, starting at 1.
    for (auto& [sentName, count] : sent_)
        if (sentName == name) {
            ++count;
            return;
        }
    sent_.push_back({name, 1});
}

int AnalyticsManager::sentCount(const std::string& name) const {
    for (const auto& [sentName, count] : sent_)
        if (sentName == name) return count;
    return 0;
}

void AnalyticsManager::OnStartGame() {
    // Forgetting the last game's puzzles lets the same puzzle be reported again in the new game.
    solvedThisGame_.clear();
    Send("StartGame", {{"GameMode", ModeName()}});
}
void AnalyticsManager::OnCompleteTutorial() { Send("TutorialComplete", {{"GameMode", ModeName()}}); }
void AnalyticsManager::OnSolveGamePuzzle(PuzleName puzleName) {
    // A puzzle solved twice in one game is sent once; the repeat is dropped before it reaches the
    // sink or the counts.
    if (std::find(solvedThisGame_.begin(), solvedThisGame_.end(), puzleName) != solvedThisGame_.end()) return;
    solvedThisGame_.push_back(puzleName);
    Send("SolvePuzzle", {{"GameMode", ModeName()}, {"PuzzleName", ToString(puzleName)}});
}
void AnalyticsManager::OnGameOver() {
    Send("GameOver", {{"GameMode", ModeName()}, {"ExtraLifeNumber", ExtraLives()}}, true);
}
void AnalyticsManager::OnCompleteGame() { Send("CompleteGame", {{"GameMode", ModeName()}}, true); }
void AnalyticsManager::OnLeaveGame() { Send("LeaveGame", {{"GameMode", ModeName()}}, true); }
void AnalyticsManager::ExtraLifePopupOpened() {
    Send("Show_ExtraLife_Popup", {{"ExtraLifeNumber", ExtraLives()}, {"GameMode", ModeName()}});
}
void AnalyticsManager::ExtraLifePopupConsumed() {
    Send("Consume_ExtraLife_Popup", {{"ExtraLifeNumber", ExtraLives()}, {"GameMode", ModeName()}});
}
void AnalyticsManager::ExtraLifePopupSkipped() {
    Send("Skip_ExtraLife_Popup", {{"ExtraLifeNumber", ExtraLives()}, {"GameMode", ModeName()}});
}
void AnalyticsManager::OnShowRewardedAd(const std::string& placement, const std::string& extra) {
    // Only the placement is lowercased: "Shop" with extra "Coins" sends
    // "ShowRewardedAd_shop_Coins". The details are part of the name, so sentCount needs the full
    // name.
    Send("ShowRewardedAd_" + Lower(placement) + "_" + extra, {});
}
void AnalyticsManager::OnClickZaffle(const std::string& platform) { Send("Click_CrossPromo_Zaffle_" + platform, {}); }
void AnalyticsManager::OnDayOver() { Send("DayOver", {}); }
void AnalyticsManager::OnExtraDayAdded() { Send("ExtraDay", {}); }
void AnalyticsManager::OnShowAd(const std::string& placement) { Send("ShowAd_" + Lower(placement), {}); }
void AnalyticsManager::OnClickAd(const std::string& placement) { Send("ClickAd_" + Lower(placement), {}); }
void AnalyticsManager::OnClickRewardedAd(const std::string& placement) {
    Send("ClickRewardedAd_" + Lower(placement), {});
}
void AnalyticsManager::OnClickVesperine(const std::string& platform) {
    Send("Click_CrossPromo_Vesperine_" + platform, {});
}
void AnalyticsManager::OnClickRate(const std::string& platform) { Send("Click_Rate_" + platform, {}); }
