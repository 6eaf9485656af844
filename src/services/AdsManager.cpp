/*
 * Answers whether rewarded adverts are ready by asking MediationManager, and looks up placement
 * data in the two lists AdsManager holds. Nothing is cached, so each answer reflects the moment of
 * the call; without a MediationManager it is "not ready".
 */
#include "src/services/AdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "src/services/MediationManager.h"

using namespace engine;

namespace {

// The first match wins if a placement is listed twice. No match gives NONE with an empty key, so
// callers get no error.
AdPlacementData FirstOf(const std::vector<AdPlacementData>& list, PlacementName p) {
    for (const AdPlacementData& data : list)
        if (data.placement == p) return data;
    return {};
}

bool RewardedReady() { return MediationManager::instance && MediationManager::instance->isRewardedReady(); }

}  // namespace

void AdsManager::Awake() {
    instance = this;
    Object::DontDestroyOnLoad(gameObject());
}

void AdsManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Readiness is not tracked per placement: both overloads ignore their argument.
bool AdsManager::isRewardedAdReady(const std::string&) const { return RewardedReady(); }
bool AdsManager::isRewardedAdReady(PlacementName) const { return RewardedReady(); }
bool AdsManager::isRewardedInterstitialAdReady() const {
    return MediationManager::instance && MediationManager::instance->isRewardedInterstitialReady();
}

AdPlacementData AdsManager::GetPlacement(PlacementName p) const { return FirstOf(placements, p); }
AdPlacementData AdsManager::GetRewardedPlacement(PlacementName p) const { return FirstOf(rewarded_placements, p); }

void CheckVideoAvailableBehaviour::OnEnable() { StartCoroutine(Check()); }

Routine CheckVideoAvailableBehaviour::Check() {
    while (true) {
        // Looked up each round, so an object without a Button is simply passed over.
        if (Button* button = GetComponent<Button>()) button->interactable = RewardedReady();
        co_await WaitForSeconds(1.f);
    }
}
