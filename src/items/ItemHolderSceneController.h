#pragma once
#include <vector>

#include "engine/core/Component.h"

class ItemHolderBehaviour;

// Lists the holders of the loaded map for the catalogue; one per gameplay map.
class ItemHolderSceneController : public engine::Component {
public:
    static inline ItemHolderSceneController* instance = nullptr;
    std::vector<ItemHolderBehaviour*> itemHolders;
    // Scene data: a test map outside the build list, which no transition starts, starts its own
    // gameplay as a new game on its first frame.
    bool startGameplayOnLoad = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Initialize();
};
