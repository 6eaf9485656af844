/*
 * Keeps one manager alive across scenes, merges the house provider's notices into the scene's
 * list, and shows a random ready one on request. Awake builds the provider, Start launches a
 * delayed preparation of the listed locations, and OnShowInterstitialAd prepares again those not
 * ready yet, so they may be available at a later call.
 */
#include "src/services/CrossPromoManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "src/services/HouseCrossPromoProvider.h"

using namespace engine;

void CrossPromoManager::Awake() {
    if (instance && instance != this) {
        // A second copy, such as one from a reloaded scene, removes itself; the check in OnDestroy
        // keeps it from clearing the first one's instance.
        Object::Destroy(&gameObject());
        return;
    }
    instance = this;
    Object::DontDestroyOnLoad(gameObject());
    auto house = std::make_shared<HouseCrossPromoProvider>(HouseCrossPromoProvider::LoadNotices());
    for (const HouseCrossPromoProvider::Notice& notice : house->notices()) {
        bool listed = false;
        // A notice the scene data already lists is not added again, which would double its chance
        // of being drawn.
        for (const InterstitialData& entry : posibleInterstitials) listed = listed || entry.identifier == notice.identifier;
        if (!listed) posibleInterstitials.push_back({notice.identifier, false});
    }
    provider_ = house;
}

void CrossPromoManager::Start() { StartCoroutine(PrepareAll()); }

void CrossPromoManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

Routine CrossPromoManager::PrepareAll() {
    co_await WaitForSecondsRealtime(3.f);
    for (const InterstitialData& entry : posibleInterstitials)
        if (provider_) provider_->Prepare(entry.identifier);
}

void CrossPromoManager::OnShowInterstitialAd() {
    if (!provider_) return;
    std::vector<const InterstitialData*> ready;
    for (const InterstitialData& entry : posibleInterstitials) {
        if (provider_->IsReady(entry.identifier)) {
            // These pointers stay valid because the list is not changed before the choice is
            // shown.
            ready.push_back(&entry);
            Log::Info("available interstitial location: " + entry.identifier);
        } else {
            provider_->Prepare(entry.identifier);
            Log::Info("request location, not available interstitial yet: " + entry.identifier);
        }
    }
    if (ready.empty()) {
        Log::Info("no interstitials available to show");
        return;
    }
    const InterstitialData& chosen = *ready[static_cast<size_t>(Random::Range(0, static_cast<int>(ready.size())))];
    Log::Info("Show crosspromo: " + chosen.identifier);
    provider_->Show(chosen.identifier);
}
