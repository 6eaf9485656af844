#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "src/services/AdPlacement.h"

// Readiness of the rewarded adverts and the placement keys of the scene. Kept across scenes.
class AdsManager : public engine::Component {
public:
    static inline AdsManager* instance = nullptr;
    std::vector<AdPlacementData> placements;
    std::vector<AdPlacementData> rewarded_placements;

    void Awake() override;
    void OnDestroy() override;

    bool isRewardedAdReady(const std::string& id) const;
    bool isRewardedAdReady(PlacementName placement) const;
    bool isRewardedInterstitialAdReady() const;

    AdPlacementData GetPlacement(PlacementName p) const;
    AdPlacementData GetRewardedPlacement(PlacementName p) const;
    std::string GetPlacementKey(PlacementName p) const { return GetPlacement(p).placementKey; }
};

// Keeps its button clickable only while a rewarded advert is ready, checked every second of game time.
class CheckVideoAvailableBehaviour : public engine::Component {
public:
    void OnEnable() override;

private:
    engine::Routine Check();
};
