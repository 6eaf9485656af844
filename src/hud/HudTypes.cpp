/*
 * Describes the HUD component to the type registry, so that scene data can fill its fields, and
 * publishes parts of its state as named probes. A check handed to the registry along with the
 * fields reports sprite names the UI cannot draw. The probes look the HUD up through its static
 * instance on every call, so they can be registered before a HUD exists. While there is none they
 * give no value, which differs from false or an empty text.
 */
#include "src/hud/HudTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Probes.h"
#include "engine/serialize/LoadContext.h"
#include "engine/serialize/TypeRegistry.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/hud/GameUIManager.h"

using namespace engine;

namespace {
// The HUD swaps these pictures in at run time: each must name a sprite the UI can draw.
void CheckHudSprites(const GameUIManager& hud, LoadContext& context) {
    // Has is asked about names below, so the table has to be in place before the loop.
    SpriteLibrary::EnsureContentTable();
    // The first half of each pair is the name used in the registration below and labels the error;
    // rename both together. The second half points into the HUD, so the strings are not copied.
    const std::pair<const char*, const std::string*> sprites[] = {
        {"standupSprite", &hud.standupSprite},   {"no_standupSprite", &hud.no_standupSprite},
        {"hideSprite", &hud.hideSprite},         {"unhideSprite", &hud.unhideSprite},
        {"shootGunSprite", &hud.shootGunSprite}, {"shootSlingshotSprite", &hud.shootSlingshotSprite},
    };
    for (const auto& [field, name] : sprites) {
        // An empty name passes: that picture is simply not set. A name the library lacks is
        // reported, and the loop then moves on to the next field.
        if (name->empty() || SpriteLibrary::Has(*name)) continue;
        // Lives for one pass of the loop, so an error is filed under its own field and not under
        // the previous one.
        FieldScope scope(context, field);
        context.Error("unknown sprite '" + *name + "'");
    }
}
}  // namespace

void RegisterHudTypes() {
    // The strings are the keys used in scene data, so renaming one breaks the scenes that use it.
    // defaultJoystickSize is public but not listed, so it cannot be set from there.
    TypeRegistry::Component<GameUIManager>("GameUIManager")
        .Field("interactableTxt", &GameUIManager::interactableTxt)
        .Field("interactButtonText", &GameUIManager::interactButtonText)
        .Field("municionText", &GameUIManager::municionText)
        .Field("gameUIContent", &GameUIManager::gameUIContent)
        .Field("pauseButton", &GameUIManager::pauseButton)
        .Field("interactButton", &GameUIManager::interactButton)
        .Field("completeInteractButton", &GameUIManager::completeInteractButton)
        .Field("hideButton", &GameUIManager::hideButton)
        .Field("dropButton", &GameUIManager::dropButton)
        .Field("crawlButton", &GameUIManager::crawlButton)
        .Field("skipIntroButton", &GameUIManager::skipIntroButton)
        .Field("leaveCarButton", &GameUIManager::leaveCarButton)
        .Field("shootButton", &GameUIManager::shootButton)
        .Field("joystick", &GameUIManager::joystick)
        .Field("hintsButton", &GameUIManager::hintsButton)
        .Field("rechargeWeaponVideoButton", &GameUIManager::rechargeWeaponVideoButton)
        .Field("radarUI", &GameUIManager::radarUI)
        .Field("radarName", &GameUIManager::radarName)
        .Field("radarDistanceText", &GameUIManager::radarDistanceText)
        .Field("alertIcon", &GameUIManager::alertIcon)
        .Field("mapSelectionWindow", &GameUIManager::mapSelectionWindow)
        .Field("gameoverWindow", &GameUIManager::gameoverWindow)
        .Field("standupSprite", &GameUIManager::standupSprite)
        .Field("no_standupSprite", &GameUIManager::no_standupSprite)
        .Field("hideSprite", &GameUIManager::hideSprite)
        .Field("unhideSprite", &GameUIManager::unhideSprite)
        .Field("actionLoader", &GameUIManager::actionLoader)
        .Field("shootGunSprite", &GameUIManager::shootGunSprite)
        .Field("shootSlingshotSprite", &GameUIManager::shootSlingshotSprite)
        .Field("interfaceGroup", &GameUIManager::interfaceGroup)
        .Field("loadingInteraction", &GameUIManager::loadingInteraction)
        .Field("cutSceneEnabled", &GameUIManager::cutSceneEnabled)
        .Check(&CheckHudSprites);

    // shown.hideButton, shown.joystick ...: whether that HUD control is on screen.
    Probes::RegisterPrefix("shown.", [](std::string_view field) -> std::optional<ProbeValue> {
        const GameUIManager* hud = GameUIManager::instance;
        if (!hud) return std::nullopt;
        // The prefix is already gone here: "shown.hideButton" arrives as "hideButton".
        GameObject* control = hud->ControlByName(field);
        // An unknown name gives no value instead of false, so a misspelt control is not mistaken
        // for a hidden one.
        if (!control) return std::nullopt;
        // A control that is itself switched on still reads false while one of its parents is off.
        return control->activeInHierarchy();
    });
    Probes::Register("interactableText", []() -> std::optional<ProbeValue> {
        const GameUIManager* hud = GameUIManager::instance;
        // Gives the label's text even when the label is hidden; visibility is a matter for the
        // "shown." probes.
        if (!hud || !hud->interactableTxt) return std::nullopt;
        return hud->interactableTxt->text;
    });
    Probes::Register("interactButtonText", []() -> std::optional<ProbeValue> {
        const GameUIManager* hud = GameUIManager::instance;
        if (!hud || !hud->interactButtonText) return std::nullopt;
        return hud->interactButtonText->text;
    });
    Probes::Register("loadingInteraction", []() -> std::optional<ProbeValue> {
        if (!GameUIManager::instance) return std::nullopt;
        return GameUIManager::instance->loadingInteraction;
    });
}
