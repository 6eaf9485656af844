#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/UiEvent.h"
#include "src/services/AdPlacement.h"
#include "src/services/AdProvider.h"

// The one door to the advert network: start-up, readiness, showing rewarded adverts for a placement,
// pausing the game around them and paying the reward of the placement last shown. Kept across scenes.
class MediationManager : public engine::Component {
public:
    static inline MediationManager* instance = nullptr;
    // The network a new manager starts with; empty picks ours by platform (scripted on the headless
    // host, the house adverts elsewhere).
    static inline std::function<std::shared_ptr<AdProvider>()> providerFactory;
    // What a paid rewarded video grants, by placement; the scene flow and the hints fill it in.
    static inline std::map<PlacementName, std::function<void()>> rewardGrants;
    // True while a window of the game in progress (hints, pause menu) keeps the time stopped.
    static inline std::function<bool()> gameKeptPaused;

    bool testMode = false;
    engine::UiEvent<> OnCloseRewardedInterstitialAd;
    engine::UiEvent<> OnGetRewardRewardedInterstitialAd;
    engine::UiEvent<> OnCloseRewardedVideoAd;
    engine::UiEvent<> OnGetRewardRewardedVideoAd;
    PlacementName lastPlacement = PlacementName::NONE;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool isRewardedReady() const;
    bool isRewardedInterstitialReady() const;
    void ShowRewardedVideo(PlacementName placement, const std::string& extra);
    void ShowRewardedInterstitial(PlacementName placement);
    void OnAdStarted();
    void OnAdClosed();
    void OnRewardedVideoResult(bool finished);
    void OnClickAgreeAge(int age) { (void)age; }

    AdProvider* provider() const { return provider_.get(); }
    // Swaps the network (a script's scripted adverts); a started manager loads its adverts again.
    void UseProvider(std::shared_ptr<AdProvider> provider);
    bool initialized() const { return initialized_; }

    static std::shared_ptr<AdProvider> DefaultProvider();

private:
    std::shared_ptr<AdProvider> provider_;
    bool initialized_ = false;
    bool appOpenShown_ = false;
    // A rewarded interstitial that failed to load is asked for again after this many real seconds,
    // doubling up to a minute, so a network without fill is not asked every frame.
    float interstitialRetryIn_ = 0.f;
    float interstitialRetryWait_ = kFirstRetrySeconds;
    static constexpr float kFirstRetrySeconds = 1.f, kMaxRetrySeconds = 60.f;

    engine::Routine StartUp();
    void OnInitialized(bool ok, const std::string& error);
    void BindEvents();
    void OnLoaded(AdKind kind);
    void OnLoadFailed(AdKind kind, const std::string& error);
    void OnOpened(AdKind kind);
    void OnOpenFailed(AdKind kind, const std::string& error);
    void OnClosed(AdKind kind);
    void OnEarned(AdKind kind);
    void LogEvent(AdKind kind, const char* event, const std::string& error = "") const;
};
