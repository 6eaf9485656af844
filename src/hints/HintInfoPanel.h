#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/core/GameTypes.h"
#include "src/services/AdPlacement.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// What every hint panel of the window has: a hint shown locked or unlocked, the video button that
// unlocks it through a rewarded advert, a warning when it cannot be had here.
class HintInfoPanel : public engine::Component {
public:
    engine::Ref<engine::Text> title;                   // scene data
    engine::Ref<engine::Text> warningText;             // scene data
    engine::Ref<engine::GameObject> videoButton;       // scene data
    engine::Ref<engine::Text> videoButtonDescription;  // scene data
    engine::Ref<engine::Text> informationText;         // scene data
    engine::Ref<engine::Image> linkedIcon;             // scene data
    engine::Ref<engine::Button> btn;
    PlacementName placementName = PlacementName::NONE;  // scene data

    void Awake() override;

    virtual void ClickIconEventRegister() {}
    virtual void OnClickLinkedIcon() {}
    virtual void OnClickVideoButton() {}
    virtual void OnVideoWatched();
    virtual void OnContentUnlocked() {}
    virtual void OnContentLocked();
    virtual void OnVideoNotAvailable();
    virtual void OnVideoAvailable();
    virtual void OnContentNotAvailableToUnlock();
    virtual void OnContentAvailableToUnlock() { OnContentLocked(); }

protected:
    // Wires a linked button to OnClickLinkedIcon (the panels that jump elsewhere or switch the radar).
    void RegisterLinkedButton(engine::GameObject* linkedButton);
    static void Show(engine::GameObject* object, bool shown);
    static void Show(engine::Component* component, bool shown);
    // A label's term: through its Localize when it has one, so it follows a change of language.
    static void SetTerm(engine::Text* text, const std::string& term);
    // The map picture of a scene, from the game's map table.
    static void SetMapIcon(engine::Image* image, GameScene scene);
};
