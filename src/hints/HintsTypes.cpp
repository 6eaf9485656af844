/*
 * Makes the hints feature known to the engine's type registry and to its script probes. The record
 * and component tables tie names used in data to C++ members, while the probes give scripts a
 * read-only text or number view of the running window, its radar arrow and the HUD.
 * RegisterHintsTypes runs the three groups in turn. The probes keep no state: they look up the
 * live singletons on each call, and many answer nullopt when what they ask about does not exist.
 */
#include "src/hints/HintsTypes.h"

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Probes.h"
#include "engine/serialize/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/hints/HintKeyButton.h"
#include "src/hints/HintPuzleBehaviour.h"
#include "src/hints/HintPuzleItemBehaviour.h"
#include "src/hints/HintPuzleTrigger.h"
#include "src/hints/Hint_PuzleItem_LinkedPuzle.h"
#include "src/hints/Hint_PuzleItem_MapLocation.h"
#include "src/hints/Hint_PuzleItem_Radar.h"
#include "src/hints/Hint_Puzle_Description.h"
#include "src/hints/Hint_Puzle_LinkedItem.h"
#include "src/hints/Hint_Puzle_MapLocation.h"
#include "src/hints/HintsRadarPointer.h"
#include "src/hints/HintsWindowController.h"
#include "src/hud/GameUIManager.h"
#include "src/menus/ScrollController.h"

using namespace engine;

namespace {

// The strings are the names the data uses, odd spellings included. Renaming one cuts the tie to
// data written under the old name, while renaming only the C++ member does not.
void RegisterRecords() {
    // The record's met flag is left out on purpose of this table's role: it is progress that the
    // window loads and saves by itself, not a registered field.
    TypeRegistry::Record<HintPuzleItemData>("HintPuzleItemData")
        .Field("puzleItemName", &HintPuzleItemData::puzleItemName)
        .Field("linkedPuzle", &HintPuzleItemData::linkedPuzle)
        .Field("unlocked", &HintPuzleItemData::unlocked)
        .Field("locationUnlocked", &HintPuzleItemData::locationUnlocked)
        .Field("linkedPuzleUnlocked", &HintPuzleItemData::linkedPuzleUnlocked)
        .Field("locationBoosterUnlocked", &HintPuzleItemData::locationBoosterUnlocked)
        .Field("locationBoosterEnabled", &HintPuzleItemData::locationBoosterEnabled);
    // Here too met is not registered. linkedPuzleItem does more than feed the linked hint:
    // MarkPuzleMet follows it to list the item a puzzle needs.
    TypeRegistry::Record<HintPuzleData>("HintPuzleData")
        .Field("puzleName", &HintPuzleData::puzleName)
        .Field("linkedPuzleItem", &HintPuzleData::linkedPuzleItem)
        .Field("unlocked", &HintPuzleData::unlocked)
        .Field("infoUnlocked", &HintPuzleData::infoUnlocked)
        .Field("locationUnlocked", &HintPuzleData::locationUnlocked)
        .Field("linkedItemUnlocked", &HintPuzleData::linkedItemUnlocked)
        .Field("descriptionKey", &HintPuzleData::descriptionKey);
    // One record describes one tab. hintType is the key by which the window finds the tab to show,
    // so two tabs of the same type would leave the second one unreachable.
    TypeRegistry::Record<HintTypeButton>("HintTypeButton")
        .Field("button", &HintTypeButton::button)
        .Field("hintType", &HintTypeButton::hintType)
        .Field("content", &HintTypeButton::content)
        .Field("infoContent", &HintTypeButton::infoContent)
        .Field("scrollController", &HintTypeButton::scrollController)
        .Field("emptyText", &HintTypeButton::emptyText);
}

void RegisterComponents() {
    // The two templates are names handed to Instantiate, not object references. Run-time state
    // such as the selected records, the radar's target and the built entries is not registered.
    TypeRegistry::Component<HintsWindowController>("HintsWindowController")
        .Base<MenuWindowController>()
        .Field("hintPuzleItems", &HintsWindowController::hintPuzleItems)
        .Field("hintPuzles", &HintsWindowController::hintPuzles)
        .Field("hintPuzleItemTemplate", &HintsWindowController::hintPuzleItemTemplate)
        .Field("hintPuzleTemplate", &HintsWindowController::hintPuzleTemplate)
        .Field("itemsContent", &HintsWindowController::itemsContent)
        .Field("puzlesContent", &HintsWindowController::puzlesContent)
        .Field("backgroundContent", &HintsWindowController::backgroundContent)
        .Field("foregroundContent", &HintsWindowController::foregroundContent)
        .Field("hintTypeButtons", &HintsWindowController::hintTypeButtons)
        .Field("itemInformationSection", &HintsWindowController::itemInformationSection)
        .Field("itemInfoSections", &HintsWindowController::itemInfoSections)
        .Field("puzleInformationSection", &HintsWindowController::puzleInformationSection)
        .Field("puzleSections", &HintsWindowController::puzleSections)
        .Field("selectedTabColor", &HintsWindowController::selectedTabColor)
        .Field("notSelectedTabColor", &HintsWindowController::notSelectedTabColor);
    // starCompleted is also read by the hintsItem probe, which tolerates an entry without one.
    TypeRegistry::Component<HintPuzleItemBehaviour>("HintPuzleItemBehaviour")
        .Field("nameText", &HintPuzleItemBehaviour::nameText)
        .Field("icon", &HintPuzleItemBehaviour::icon)
        .Field("selection", &HintPuzleItemBehaviour::selection)
        .Field("button", &HintPuzleItemBehaviour::button)
        .Field("starCompleted", &HintPuzleItemBehaviour::starCompleted);
    // The star is spelled star_completed here and starCompleted on the item entry; the data names
    // follow the members, so the two are not interchangeable.
    TypeRegistry::Component<HintPuzleBehaviour>("HintPuzleBehaviour")
        .Field("nameText", &HintPuzleBehaviour::nameText)
        .Field("icon", &HintPuzleBehaviour::icon)
        .Field("selection", &HintPuzleBehaviour::selection)
        .Field("button", &HintPuzleBehaviour::button)
        .Field("star_completed", &HintPuzleBehaviour::star_completed);
    TypeRegistry::Component<HintPuzleTrigger>("HintPuzleTrigger")
        .Field("puzleName", &HintPuzleTrigger::puzleName);
    TypeRegistry::Component<HintKeyButton>("HintKeyButton").Field("key", &HintKeyButton::key);
    TypeRegistry::Component<HintsRadarPointer>("HintsRadarPointer").Field("arrow", &HintsRadarPointer::arrow);

    // The seven fields shared by the hint panels are registered once here, and the panel types
    // below reach them through Base.
    TypeRegistry::Component<HintInfoPanel>("HintInfoPanel")
        .Field("title", &HintInfoPanel::title)
        .Field("warningText", &HintInfoPanel::warningText)
        .Field("videoButton", &HintInfoPanel::videoButton)
        .Field("videoButtonDescription", &HintInfoPanel::videoButtonDescription)
        .Field("informationText", &HintInfoPanel::informationText)
        .Field("linkedIcon", &HintInfoPanel::linkedIcon)
        .Field("placementName", &HintInfoPanel::placementName);
    // These two add no fields. They exist as separate types so that the window can hold item
    // panels and puzzle panels in separate lists and hand each the right kind of record.
    TypeRegistry::Component<Hint_PuzleItem_InfoBase>("Hint_PuzleItem_InfoBase").Base<HintInfoPanel>();
    TypeRegistry::Component<Hint_Puzle_InfoBase>("Hint_Puzle_InfoBase").Base<HintInfoPanel>();
    // From here on a panel lists just its own extra fields. The chain for this one runs
    // Hint_PuzleItem_MapLocation, Hint_PuzleItem_InfoBase, HintInfoPanel.
    TypeRegistry::Component<Hint_PuzleItem_MapLocation>("Hint_PuzleItem_MapLocation")
        .Base<Hint_PuzleItem_InfoBase>()
        .Field("unlockedContentBackground", &Hint_PuzleItem_MapLocation::unlockedContentBackground);
    TypeRegistry::Component<Hint_PuzleItem_LinkedPuzle>("Hint_PuzleItem_LinkedPuzle")
        .Base<Hint_PuzleItem_InfoBase>()
        .Field("linkedButton", &Hint_PuzleItem_LinkedPuzle::linkedButton);
    TypeRegistry::Component<Hint_PuzleItem_Radar>("Hint_PuzleItem_Radar")
        .Base<Hint_PuzleItem_InfoBase>()
        .Field("radarEnabledText", &Hint_PuzleItem_Radar::radarEnabledText)
        .Field("linkedButton", &Hint_PuzleItem_Radar::linkedButton);
    TypeRegistry::Component<Hint_Puzle_Description>("Hint_Puzle_Description")
        .Base<Hint_Puzle_InfoBase>()
        .Field("unlockedContentBackground", &Hint_Puzle_Description::unlockedContentBackground);
    TypeRegistry::Component<Hint_Puzle_MapLocation>("Hint_Puzle_MapLocation")
        .Base<Hint_Puzle_InfoBase>()
        .Field("unlockedContentBackground", &Hint_Puzle_MapLocation::unlockedContentBackground);
    TypeRegistry::Component<Hint_Puzle_LinkedItem>("Hint_Puzle_LinkedItem")
        .Base<Hint_Puzle_InfoBase>()
        .Field("linkedButton", &Hint_Puzle_LinkedItem::linkedButton);
}

// Flag("location", true) gives "location=1". Callers put the spaces between flags.
std::string Flag(const char* name, bool value) { return std::string(name) + "=" + (value ? "1" : "0"); }

// Searched afresh on each call from the window's object downwards, so no pointer is kept that
// could outlive the window. Null when there is no window or no pointer below it.
HintsRadarPointer* Pointer() {
    if (!HintsWindowController::instance) return nullptr;
    return HintsWindowController::instance->gameObject().GetComponentInChildren<HintsRadarPointer>(true);
}

// hintsOpen, hintsTab (ITEM|PUZLE), hintsSelectedItem / hintsSelectedPuzle (the record's name, "" for
// none), hintsItems / hintsPuzles (the listed entries, "ROPE,MAP"), hintsItem.<NAME>
// ("location=1 linked=0 booster=0 radar=0 star=0"), hintsPuzle.<NAME> ("info=0 location=0 linked=0
// star=0"), hintsRadar (the tracked record, ""), hintsRadarShown, hintsRadarBearing (degrees, right
// positive), hintsRadarDistance (the HUD's text), hintsAlert (the HUD's alert shown),
// hintsAlertTweenTime (seconds the alert's first tween has played since it last started).
void RegisterProbes() {
    // Reads instance when a probe is asked, not when it is registered: the window may not exist
    // yet at registration, and OnDestroy clears instance later.
    const auto window = [] { return HintsWindowController::instance; };
    // Without a window this answers false, unlike the probes below that answer nullopt.
    Probes::Register("hintsOpen",
                     [window]() -> std::optional<ProbeValue> { return window() && window()->isOpen(); });
    Probes::Register("hintsTab", [window]() -> std::optional<ProbeValue> {
        if (!window()) return std::nullopt;
        // Comes from the stored choice, so it has an answer even while the window is closed.
        return ToString(window()->selectedHintType());
    });
    Probes::Register("hintsSelectedItem", [window]() -> std::optional<ProbeValue> {
        if (!window()) return std::nullopt;
        // An empty string means that a window exists but nothing is selected; nullopt means there
        // is no window.
        return window()->lastSelectedItemData ? ToString(window()->lastSelectedItemData->puzleItemName)
                                              : std::string();
    });
    Probes::Register("hintsSelectedPuzle", [window]() -> std::optional<ProbeValue> {
        if (!window()) return std::nullopt;
        return window()->lastSelectedPuzleData ? ToString(window()->lastSelectedPuzleData->puzleName)
                                               : std::string();
    });
    Probes::Register("hintsItems", [window]() -> std::optional<ProbeValue> {
        if (!window()) return std::nullopt;
        std::string list;
        for (const auto& entry : window()->hintItemsInstances)
            if (entry && entry->gameObject().activeSelf() && entry->hintData)
                list += (list.empty() ? "" : ",") + ToString(entry->hintData->puzleItemName);
        return list;
    });
    Probes::Register("hintsPuzles", [window]() -> std::optional<ProbeValue> {
        if (!window()) return std::nullopt;
        std::string list;
        for (const auto& entry : window()->hintPuzleInstances)
            if (entry && entry->gameObject().activeSelf() && entry->hintData)
                list += (list.empty() ? "" : ",") + ToString(entry->hintData->puzleName);
        return list;
    });
    Probes::RegisterPrefix("hintsItem.", [window](std::string_view name) -> std::optional<ProbeValue> {
        PuzleItemName which = PuzleItemName::NONE;
        // A name that Parse does not know gives nullopt, the same answer as for a missing window.
        if (!window() || !Parse(std::string(name), which)) return std::nullopt;
        // This lookup folds the identification cards together, so asking for any one of them
        // reports the flags of their shared record.
        const HintPuzleItemData* record = window()->GetHintPuzleItemByName(which);
        if (!record) return std::nullopt;
        // May be null when no entry was built for the record; star is then 0 while the other flags
        // are still reported.
        const HintPuzleItemBehaviour* entry = window()->GetItemInstanceByData(record);
        return Flag("location", record->locationUnlocked) + " " +
               Flag("linked", record->linkedPuzleUnlocked) + " " +
               Flag("booster", record->locationBoosterUnlocked) + " " +
               Flag("radar", record->locationBoosterEnabled) + " " +
               Flag("star", entry && entry->starCompleted && entry->starCompleted->activeSelf());
    });
    Probes::RegisterPrefix("hintsPuzle.", [window](std::string_view name) -> std::optional<ProbeValue> {
        PuzleName which = PuzleName::NONE;
        if (!window() || !Parse(std::string(name), which)) return std::nullopt;
        // Puzzle names are not folded as card names are: the record must match exactly.
        const HintPuzleData* record = window()->GetHintPuzleByName(which);
        if (!record) return std::nullopt;
        const HintPuzleBehaviour* entry = window()->GetPuzleInstanceByData(record);
        return Flag("info", record->infoUnlocked) + " " + Flag("location", record->locationUnlocked) + " " +
               Flag("linked", record->linkedItemUnlocked) + " " +
               Flag("star", entry && entry->star_completed && entry->star_completed->activeSelf());
    });
    Probes::Register("hintsRadar", [window]() -> std::optional<ProbeValue> {
        if (!window()) return std::nullopt;
        // Names the record, not the concrete item: for a card it is the shared record's name.
        return window()->usingRadarItem ? ToString(window()->usingRadarItem->puzleItemName) : std::string();
    });
    Probes::Register("hintsRadarShown", []() -> std::optional<ProbeValue> {
        const HintsRadarPointer* pointer = Pointer();
        // False both when the arrow is hidden and when there is no pointer at all.
        return pointer && pointer->shown();
    });
    Probes::Register("hintsRadarBearing", []() -> std::optional<ProbeValue> {
        const HintsRadarPointer* pointer = Pointer();
        // bearing() hands back its stored field whatever the arrow's state, so a hidden arrow has
        // to be refused here or an outdated angle would pass for a current one.
        if (!pointer || !pointer->shown()) return std::nullopt;
        return pointer->bearing();
    });
    Probes::Register("hintsRadarDistance", []() -> std::optional<ProbeValue> {
        const GameUIManager* hud = GameUIManager::instance;
        if (!hud || !hud->radarDistanceText) return std::nullopt;
        // The text as the HUD holds it, not a distance worked out here.
        return hud->radarDistanceText->text;
    });
    Probes::Register("hintsAlert", []() -> std::optional<ProbeValue> {
        const GameUIManager* hud = GameUIManager::instance;
        // Each link is tested before it is followed, so a missing HUD or icon counts as no alert.
        return hud && hud->alertIcon && hud->alertIcon->activeSelf();
    });
    Probes::Register("hintsAlertTweenTime", []() -> std::optional<ProbeValue> {
        const GameUIManager* hud = GameUIManager::instance;
        // Needs only the alert icon and a TweenAnimation on it; it does not ask whether the icon
        // is active, so pair it with hintsAlert if that matters.
        const TweenAnimation* tween =
            hud && hud->alertIcon ? hud->alertIcon->GetComponent<TweenAnimation>() : nullptr;
        if (!tween) return std::nullopt;
        return tween->tween().Elapsed();
    });
}

}  // namespace

// Records go first because the window's fields hold lists of them.
void RegisterHintsTypes() {
    RegisterRecords();
    RegisterComponents();
    RegisterProbes();
}
