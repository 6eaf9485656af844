#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "src/core/GameTypes.h"
#include "src/menus/MapData.h"
#include "src/menus/MenuWindowController.h"

namespace engine {
class Text;
}
class ScrollController;

// What a click on a map entry came to: whether the window has done its job (the gameplay scene then
// hides its HUD), where the van goes, and the message to show when the map was refused.
struct MapClickResult {
    bool accepted = false;
    std::optional<GameScene> travelTo;
    std::string message;
    float messageSeconds = 0.f;
};

// The van's map: every map the van goes to, the current one marked, the extra lives left. The
// gameplay controller opens and closes it and carries out the trip it chooses.
class SelectMapWindowController : public MenuWindowController {
public:
    static inline SelectMapWindowController* instance = nullptr;
    static constexpr float kNeedKeysSeconds = 10.f;
    static constexpr float kCurrentMapSeconds = 4.f;

    std::vector<MapData> mapDataItems;              // scene data
    engine::Ref<engine::Text> lifesCountText;       // scene data
    engine::Ref<ScrollController> scrollController;  // scene data
    engine::Ref<engine::Text> messageText;          // scene data: why a map was refused, inside the window
    float notSelectedIconShade = 0.55f;             // scene data: how dim the other maps' icons are

    void Awake() override;
    void OnDestroy() override;

    void ShowWindow() override;
    const MapData* GetMapData(GameScene scene) const;
    const MapData* GetMapData(int buildIndex) const;
    const MapData* GetMapData(const MapSelectionItemBehaviour& item) const;
    // A click on `clicked` (a map entry's object); `carryingSpareKeys` is what the player holds.
    MapClickResult ClickedMapItem(engine::GameObject* clicked, bool carryingSpareKeys);

    // What the window last refused, for the player's message and the probes.
    std::optional<GameScene> lastRefused() const { return lastRefused_; }
    const std::string& lastMessage() const { return lastMessage_; }

private:
    MapClickResult Refuse(const MapData& data, std::string message, float seconds);
    static std::optional<GameScene> CurrentMap();

    std::optional<GameScene> lastRefused_;
    std::string lastMessage_;
};
