#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/services/AdProvider.h"

namespace engine {
class Text;
}

// The card our own advert draws on: a line about the game and the seconds left.
class HouseAdCard : public engine::Component {
public:
    engine::Ref<engine::Text> message;
    engine::Ref<engine::Text> countdownText;
};

// Our own adverts for the desktop and the browser, where no advert network runs: a full-screen card
// in the game's look counts a few real seconds down, then pays out and closes. It always has a
// rewarded advert ready and never fills the app-open slot.
class HouseAdProvider : public AdProvider {
public:
    static constexpr const char* kCardPrefab = "ui/house_ad_card";
    static constexpr const char* kMessageTerm = "ads_house_message";
    static constexpr const char* kCountdownTerm = "ads_house_countdown";
    float seconds = 5.f;

    ~HouseAdProvider() override;
    const char* tag() const override { return "[House]"; }
    void Initialize(std::function<void(bool, const std::string&)> done) override { done(true, ""); }
    void Load(AdKind kind) override;
    bool IsReady(AdKind kind) const override { return kind != AdKind::AppOpen && !card_; }
    void Show(AdKind kind, const std::string& placement) override;
    void Tick(float unscaledDeltaTime) override;

private:
    engine::Ref<HouseAdCard> card_;
    AdKind kind_ = AdKind::Rewarded;
    float left_ = 0.f;
    void ShowSecondsLeft();
};
