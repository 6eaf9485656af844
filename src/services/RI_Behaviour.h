#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/UiEvent.h"
#include "src/services/AdPlacement.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The seconds the extra-life offer counts down before its advert, until remote configuration says.
int ExtraLifeWaitTime();

// A popup that offers a rewarded advert: it counts down, then asks for the advert; the player may
// close it instead, or press watch to skip the wait. It hides itself when the advert closes.
class RI_Behaviour : public engine::Component {
public:
    engine::UiEvent<> OnAdCanceledEvent;
    engine::UiEvent<> OnAdSuccessEvent;
    std::string countdownKey = " ";
    int countdown = 5;
    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> watchButton;
    PlacementName placement = PlacementName::NONE;
    int currentCountDown = 0;
    bool useRewardedInterstitial = false;
    std::string closeKey = "extralife_close";
    std::string watchKey = "extralife_watch";

    void OnEnable() override;
    void OnDisable() override;

    void Close();
    void HideAd();
    void WatchNow();
    // Whether the countdown ended and the advert was asked for.
    bool advertRequested() const { return requested_; }

protected:
    virtual void OnShowAd() {}
    virtual void OnSkipAd() {}
    virtual void OnHideAd() {}
    virtual void OnAdFinished();
    virtual void OnAdRewarded();
    virtual void OnAdRewardedCallback() {}

private:
    engine::Routine CountDown();
    void ShowAdvert();
    engine::RoutineId countdownRoutine_;
    int closeListener_ = 0, watchListener_ = 0, closeSubscription_ = 0, rewardSubscription_ = 0;
    bool subscribedToInterstitial_ = false;
    bool subscribed_ = false;
    bool requested_ = false;
};

class RI_Behaviour_ExtraLife : public RI_Behaviour {
protected:
    void OnShowAd() override;
    void OnSkipAd() override;
    void OnAdRewardedCallback() override;
};
