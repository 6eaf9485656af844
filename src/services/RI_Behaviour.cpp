/*
 * Runs an advert offer from opening to hiding. OnEnable hooks up the buttons, the keys and the
 * manager's events and starts CountDown, which ends in ShowAdvert; WatchNow takes the same step
 * early. The advert's outcome returns through the manager's events: a reward goes to OnAdRewarded,
 * and the close to OnAdFinished, which hides the popup. Close is the player's way out and reports
 * a cancel. OnDisable undoes what OnEnable set up, so the popup can be opened again.
 */
#include "src/services/RI_Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/core/UiKeys.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/MediationManager.h"
#include "src/services/RemoteConfigManager.h"

using namespace engine;

int ExtraLifeWaitTime() {
    return RemoteConfigManager::instance ? RemoteConfigManager::instance->extraLife_WaitTime
                                         : RemoteConfigManager::kDefaultWaitTime;
}

void RI_Behaviour::OnEnable() {
    // Set anew at each opening, so a value given to the field beforehand does not last.
    countdown = ExtraLifeWaitTime();
    requested_ = false;
    OnShowAd();
    if (closeButton) closeListener_ = closeButton->onClick.AddListener([this] { Close(); });
    if (watchButton) watchListener_ = watchButton->onClick.AddListener([this] { WatchNow(); });
    // A keyed button drops the listeners it finds when it wires itself (the popup's first opening),
    // so the keys reach us too; on later openings both arrive, hence the guards below.
    UiKeys::Register(closeKey, this, [this](GameObject*) { Close(); });
    UiKeys::Register(watchKey, this, [this](GameObject*) { WatchNow(); });
    if (MediationManager* ads = MediationManager::instance) {
        // Remembers which pair of events was used, so OnDisable removes the listeners from the
        // same lists even if useRewardedInterstitial changes while the popup is open.
        subscribedToInterstitial_ = useRewardedInterstitial;
        auto& closeList = useRewardedInterstitial ? ads->OnCloseRewardedInterstitialAd : ads->OnCloseRewardedVideoAd;
        auto& rewardList =
            useRewardedInterstitial ? ads->OnGetRewardRewardedInterstitialAd : ads->OnGetRewardRewardedVideoAd;
        closeSubscription_ = closeList.AddListener([this] { OnAdFinished(); });
        rewardSubscription_ = rewardList.AddListener([this] { OnAdRewarded(); });
        subscribed_ = true;
    }
    countdownRoutine_ = StartCoroutine(CountDown());
}

void RI_Behaviour::OnDisable() {
    if (closeButton) closeButton->onClick.RemoveListener(closeListener_);
    if (watchButton) watchButton->onClick.RemoveListener(watchListener_);
    UiKeys::UnregisterAll(this);
    // Without subscribed_, a manager that appeared after the popup opened would be asked to remove
    // listeners it never gave out.
    if (MediationManager* ads = MediationManager::instance; ads && subscribed_) {
        auto& closeList = subscribedToInterstitial_ ? ads->OnCloseRewardedInterstitialAd : ads->OnCloseRewardedVideoAd;
        auto& rewardList =
            subscribedToInterstitial_ ? ads->OnGetRewardRewardedInterstitialAd : ads->OnGetRewardRewardedVideoAd;
        closeList.RemoveListener(closeSubscription_);
        rewardList.RemoveListener(rewardSubscription_);
    }
    subscribed_ = false;
    // A countdown left running would ask for the advert after the popup had closed.
    StopCoroutine(countdownRoutine_);
}

Routine RI_Behaviour::CountDown() {
    currentCountDown = countdown;
    // A countdown of 3 shows 3, 2 and 1 for a second each, and ShowAdvert then writes the 0. Zero
    // or less skips the loop and asks at once.
    while (currentCountDown > 0) {
        if (countdownText)
            countdownText->text =
                LocalizationManager::GetTranslation(countdownKey, {{"0", std::to_string(currentCountDown)}});
        co_await WaitForSeconds(1.f);
        currentCountDown -= 1;
    }
    ShowAdvert();
}

void RI_Behaviour::ShowAdvert() {
    if (countdownText) countdownText->text = LocalizationManager::GetTranslation(countdownKey, {{"0", "0"}});
    // Set even if no manager or advert is there: it records that the wait is over, so a later
    // press on watch asks again instead of ending the countdown.
    requested_ = true;
    MediationManager* ads = MediationManager::instance;
    if (!ads) return;
    if (useRewardedInterstitial)
        ads->ShowRewardedInterstitial(placement);
    else if (ads->isRewardedReady())
        ads->ShowRewardedVideo(placement, "");
    // Nothing ready: the popup waits for the player to close it.
}

void RI_Behaviour::WatchNow() {
    if (!isActiveAndEnabled()) return;
    if (MediationManager::instance && requested_ && !MediationManager::instance->isRewardedReady()) return;
    if (requested_) {
        // Asked once with nothing ready: ask again, an advert may have loaded since.
        ShowAdvert();
        return;
    }
    // The routine calls ShowAdvert when it runs out, so it is stopped first to keep it from asking
    // a second time.
    StopCoroutine(countdownRoutine_);
    currentCountDown = 0;
    ShowAdvert();
}

void RI_Behaviour::Close() {
    if (!isActiveAndEnabled()) return;  // closed already by the same press
    OnSkipAd();
    // Sent while the popup is still active, so RI_AdsManager gets its answer from the cancel and
    // not from noticing that the popup is gone.
    OnAdCanceledEvent.Invoke();
    HideAd();
}

// Does not hide the popup, which waits for the close event. The success goes out first, so
// RI_AdsManager already has its true when the popup disappears.
void RI_Behaviour::OnAdRewarded() {
    OnAdSuccessEvent.Invoke();
    OnAdRewardedCallback();
}

void RI_Behaviour::OnAdFinished() { HideAd(); }

void RI_Behaviour::HideAd() {
    gameObject().SetActive(false);
    OnHideAd();
}

// Reported from OnEnable, so once per opening. A skip or a reward adds its own report; an advert
// that closes without paying adds neither.
void RI_Behaviour_ExtraLife::OnShowAd() {
    if (AnalyticsManager::instance) AnalyticsManager::instance->ExtraLifePopupOpened();
}
void RI_Behaviour_ExtraLife::OnSkipAd() {
    if (AnalyticsManager::instance) AnalyticsManager::instance->ExtraLifePopupSkipped();
}
void RI_Behaviour_ExtraLife::OnAdRewardedCallback() {
    if (AnalyticsManager::instance) AnalyticsManager::instance->ExtraLifePopupConsumed();
}
