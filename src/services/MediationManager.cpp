/*
 * Drives one advert provider and turns its callbacks into pauses, rewards and reloads. Awake picks
 * the provider and binds the events, Start runs StartUp, and a successful initialization loads the
 * three kinds of advert. From then on Update ticks the provider, and the provider reports back
 * through the bound handlers. ShowRewardedVideo stores lastPlacement, which OnRewardedVideoResult
 * later uses to find the grant to run, so the two share that field across the whole advert.
 */
#include "src/services/MediationManager.h"

#include <algorithm>
#include <cctype>

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/ui/VirtualJoystick.h"
#include "src/core/Gameplay.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/HouseAdProvider.h"
#include "src/services/OnlineServices.h"
#include "src/services/ScriptedAdProvider.h"

using namespace engine;

namespace {

// The first joystick in the current world, or null without a world or a joystick. OnAdStarted also
// takes its presence as the sign that there is time to stop.
VirtualJoystick* Joystick() {
    if (!World::current) return nullptr;
    for (VirtualJoystick* joystick : World::current->FindObjectsOfType<VirtualJoystick>()) return joystick;
    return nullptr;
}

}  // namespace

std::shared_ptr<AdProvider> MediationManager::DefaultProvider() {
    if (Application::platform() == Platform::Headless) return std::make_shared<ScriptedAdProvider>();
    auto house = std::make_shared<HouseAdProvider>();
    house->seconds = OnlineServices::HouseAdSeconds();
    return house;
}

void MediationManager::Awake() {
    instance = this;
    Object::DontDestroyOnLoad(gameObject());
    // A factory has to be set before this runs to have any effect; later changes go through
    // UseProvider.
    provider_ = providerFactory ? providerFactory() : DefaultProvider();
    BindEvents();
}

void MediationManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MediationManager::Start() { StartCoroutine(StartUp()); }

// The consent values are fixed: the age given at the age gate does not change them.
Routine MediationManager::StartUp() {
    Log::Info(std::string(provider_->tag()) + " consent GDPR=true COPPA=false CCPA=false");
    // Four waits of 0.2 make 0.8 seconds, in real time so that a stopped time scale cannot hold up
    // the adverts.
    for (int step = 0; step < 4; ++step) co_await WaitForSecondsRealtime(0.2f);
    provider_->Initialize([this](bool ok, const std::string& error) { OnInitialized(ok, error); });
}

// The house provider calls back from inside Initialize, so this may run before that call returns.
// A failure leaves before initialized_ is set and loads nothing.
void MediationManager::OnInitialized(bool ok, const std::string& error) {
    const std::string tag = provider_->tag();
    Log::Info(tag + " Initialized: " + (ok ? "true" : "false") + " " + error);
    if (!ok) {
        Log::Warning(tag + " Initialization failed: " + error);
        return;
    }
    Log::Info(tag + " Initialization succeeded");
    initialized_ = true;
    provider_->Load(AdKind::AppOpen);
    provider_->Load(AdKind::Rewarded);
    provider_->Load(AdKind::RewardedInterstitial);
}

void MediationManager::UseProvider(std::shared_ptr<AdProvider> provider) {
    provider_ = std::move(provider);
    // Bound before the loads below, so that an answer given during Load already reaches this
    // manager.
    BindEvents();
    if (!initialized_) return;
    provider_->Load(AdKind::Rewarded);
    provider_->Load(AdKind::RewardedInterstitial);
}

void MediationManager::BindEvents() {
    // The handlers are matched by position. Opened, closed and earned share one signature, so
    // swapping them would still compile.
    provider_->SetEvents({
        [this](AdKind k) { OnLoaded(k); },
        [this](AdKind k, const std::string& e) { OnLoadFailed(k, e); },
        [this](AdKind k) { OnOpened(k); },
        [this](AdKind k, const std::string& e) { OnOpenFailed(k, e); },
        [this](AdKind k) { OnClosed(k); },
        [this](AdKind k) { OnEarned(k); },
    });
}

void MediationManager::Update() {
    provider_->Tick(Time::unscaledDeltaTime);
    if (interstitialRetryIn_ > 0.f && (interstitialRetryIn_ -= Time::unscaledDeltaTime) <= 0.f) {
        // Cleared before Load: a failure reported from inside that call sets a new wait, which
        // clearing afterwards would wipe out.
        interstitialRetryIn_ = 0.f;
        provider_->Load(AdKind::RewardedInterstitial);
    }
}

void MediationManager::LogEvent(AdKind kind, const char* event, const std::string& error) const {
    std::string line = std::string(provider_->tag()) + " " + AdKindName(kind) + " " + event;
    if (!error.empty()) line += ": " + error;
    Log::Info(line);
}

bool MediationManager::isRewardedReady() const { return provider_->IsReady(AdKind::Rewarded); }
bool MediationManager::isRewardedInterstitialReady() const {
    return provider_->IsReady(AdKind::RewardedInterstitial);
}

void MediationManager::ShowRewardedVideo(PlacementName placement, const std::string& extra) {
    // Stored before Show, because the reward is looked up by this value once the video has paid.
    lastPlacement = placement;
    if (AnalyticsManager::instance) AnalyticsManager::instance->OnShowRewardedAd(ToString(placement), extra);
    // The separator is added even when extra is empty, so the provider then gets the placement
    // name with a trailing underscore.
    provider_->Show(AdKind::Rewarded, ToString(placement) + "_" + extra);
}

// Leaves lastPlacement alone: an earned interstitial is announced through its event and does not
// go through rewardGrants.
void MediationManager::ShowRewardedInterstitial(PlacementName placement) {
    if (!isRewardedInterstitialReady()) return;
    provider_->Show(AdKind::RewardedInterstitial, ToString(placement));
}

void MediationManager::OnAdStarted() {
    // Time stops just where there is a joystick; the sound pauses in either case.
    if (VirtualJoystick* joystick = Joystick()) {
        joystick->Reset();
        Time::timeScale = 0.f;
    }
    AudioManager::Get().PauseEverything();
}

void MediationManager::OnAdClosed() {
    if (VirtualJoystick* joystick = Joystick()) joystick->Reset();
    // Time runs again unless a game exists, gameKeptPaused is set and it returns true; then the
    // open window keeps the time stopped.
    if (!Gameplay::instance || !gameKeptPaused || !gameKeptPaused()) Time::timeScale = 1.f;
    AudioManager::Get().UnpauseEverything();
}

void MediationManager::OnRewardedVideoResult(bool finished) {
    const int p = static_cast<int>(lastPlacement);
    // The range is tied to the numeric values of PlacementName: 6 and 13 can pay, while 5 and 14
    // leave without a grant or a warning. Reordering the enumeration would shift which placements
    // pay.
    if (!finished || p < 6 || p > 13) return;
    const auto grant = rewardGrants.find(lastPlacement);
    if (grant == rewardGrants.end() || !grant->second) {
        Log::Warning("No reward for placement " + ToString(lastPlacement));
        return;
    }
    grant->second();
}

void MediationManager::OnLoaded(AdKind kind) {
    LogEvent(kind, "loaded");
    // A success ends the run of failures, so the next one starts again from the shortest wait.
    if (kind == AdKind::RewardedInterstitial) interstitialRetryWait_ = kFirstRetrySeconds;
    // The app-open advert is shown once, whenever it finishes loading; it is never loaded again.
    if (kind == AdKind::AppOpen && !appOpenShown_) {
        appOpenShown_ = true;
        provider_->Show(AdKind::AppOpen, "APPOPEN");
    }
}

void MediationManager::OnLoadFailed(AdKind kind, const std::string& error) {
    LogEvent(kind, "load failed", error);
    // A failure that arrives while a retry is pending is dropped, so it neither restarts the wait
    // nor doubles it again.
    if (kind != AdKind::RewardedInterstitial || interstitialRetryIn_ > 0.f) return;
    // Uses the current wait, then doubles it for next time: failures in a row wait 1, 2, 4, 8, 16,
    // 32, then 60 seconds, as 64 is cut to the maximum.
    interstitialRetryIn_ = interstitialRetryWait_;
    interstitialRetryWait_ = std::min(interstitialRetryWait_ * 2.f, kMaxRetrySeconds);
}

void MediationManager::OnOpened(AdKind kind) {
    LogEvent(kind, "opened");
    if (kind == AdKind::Rewarded) OnAdStarted();
}

void MediationManager::OnOpenFailed(AdKind kind, const std::string& error) {
    LogEvent(kind, "open failed", error);
    if (kind == AdKind::Rewarded) provider_->Load(kind);
}

void MediationManager::OnClosed(AdKind kind) {
    LogEvent(kind, "closed");
    if (kind == AdKind::Rewarded) {
        // Time and sound are restored before the listeners run, so a listener that stops the time
        // again is not overruled here.
        OnAdClosed();
        OnCloseRewardedVideoAd.Invoke();
        provider_->Load(kind);
    } else if (kind == AdKind::RewardedInterstitial) {
        provider_->Load(kind);
        OnCloseRewardedInterstitialAd.Invoke();
    }
}

void MediationManager::OnEarned(AdKind kind) {
    if (kind == AdKind::Rewarded) {
        // Offer popups hear of the reward first, then time and sound are restored, and the grant
        // of lastPlacement runs last, so it does not start inside the advert's own pause.
        OnGetRewardRewardedVideoAd.Invoke();
        OnAdClosed();
        Log::Info("Reward video advertising has been played finish, give rewards to the player.");
        OnRewardedVideoResult(true);
        LogEvent(kind, "earned");
    } else if (kind == AdKind::RewardedInterstitial) {
        LogEvent(kind, "earned");
        OnGetRewardRewardedInterstitialAd.Invoke();
    }
}
