#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "src/services/CrossPromoProvider.h"

// One notice location of the cross-promotion service (scene data).
struct InterstitialData {
    std::string identifier;
    bool available = false;  // kept for the scene data; nothing reads it
};

// Shows one of our other games' notices when the play window first opens after a game. The house
// provider takes its notices from content/tables/crosspromo.json; with none there, nothing shows.
class CrossPromoManager : public engine::Component {
public:
    static inline CrossPromoManager* instance = nullptr;

    std::string lastAdName;
    std::vector<InterstitialData> posibleInterstitials;  // scene data; the house notices are added

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnShowInterstitialAd();

    CrossPromoProvider* provider() const { return provider_.get(); }
    void UseProvider(std::shared_ptr<CrossPromoProvider> provider) { provider_ = std::move(provider); }

private:
    engine::Routine PrepareAll();
    std::shared_ptr<CrossPromoProvider> provider_;
};
