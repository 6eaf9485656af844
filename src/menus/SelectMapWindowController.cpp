/*
 * Runs the map window, from filling its entries to deciding what a click on one of them leads to.
 * Awake completes each entry from MapNameTable and gives it a key whose press is dispatched again
 * with the entry's object as the item. ShowWindow clears the last refusal, marks the current map
 * and centres the list on it. ClickedMapItem answers with a MapClickResult and leaves the trip
 * itself to its caller: an accepted click closes the window, a refused one keeps it open with the
 * reason shown.
 */
#include "src/menus/SelectMapWindowController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/ui/Text.h"
#include "src/core/GameState.h"
#include "src/core/MapNameTable.h"
#include "src/core/SceneTable.h"
#include "src/core/UiKeys.h"
#include "src/menus/MapSelectionItemBehaviour.h"
#include "src/menus/ScrollController.h"

using namespace engine;

namespace {
// Dims the colour channels and leaves alpha alone: at a shade of 0.55, a channel of 0.8 becomes
// 0.44.
Color Shade(Color color, float shade) { return {color.r * shade, color.g * shade, color.b * shade, color.a}; }

// Each entry's button has a key of its own so that a press names its map; all of them are the
// gameplay controller's "mapselection_clickitem" with the entry as the item.
std::string EntryKey(GameScene scene) { return UiKeys::Lower("mapselection_clickitem_" + ToString(scene)); }
}  // namespace

void SelectMapWindowController::Awake() {
    instance = this;
    AwakeWindow("", "");
    if (mapDataItems.empty()) Log::Error("No hay items en la lista de mapas...");
    for (MapData& data : mapDataItems) {
        if (!data.item) {
            Log::Error("Hay algun mapa sin referencia del item");
            continue;
        }
        // An entry the table doesn't know keeps the names, icon and colours it already holds, and
        // is still described and registered below.
        if (const MapRecord* record = MapNameTable::Find(data.scene)) {
            data.nameKey = record->nameKey;
            data.descriptionKey = record->descriptionKey;
            data.icon = record->icon;
            data.selectedIcon = record->iconColor;
            data.notSelectedIcon = Shade(record->iconColor, notSelectedIconShade);
        } else {
            Log::Warning("SelectMapWindowController: the map table has no " + ToString(data.scene));
        }
        data.item->Describe(data.nameKey, data.descriptionKey, data.icon, data.selectedIcon, data.notSelectedIcon);
        data.item->UnSelect();
        // The handler captures the pointer to this entry's object, so each key dispatches its own
        // entry.
        GameObject* entry = &data.item->gameObject();
        UiKeys::Register(EntryKey(data.scene), this,
                         [entry](GameObject*) { UiKeys::Dispatch("mapselection_clickitem", entry); });
    }
}

void SelectMapWindowController::OnDestroy() {
    MenuWindowController::OnDestroy();
    if (instance == this) instance = nullptr;
}

void SelectMapWindowController::ShowWindow() {
    MenuWindowController::ShowWindow();
    lastRefused_.reset();
    lastMessage_.clear();
    if (messageText) messageText->SetText("");
    if (lifesCountText && GameState::current) lifesCountText->SetText(std::to_string(GameState::current->currentLifes()));
    const std::optional<GameScene> current = CurrentMap();
    std::vector<Transform*> entries;
    const MapData* here = nullptr;
    for (const MapData& data : mapDataItems) {
        if (!data.item) continue;
        data.item->UnSelect();
        entries.push_back(&data.item->transform());
        // If two entries share the current scene, the last one is marked, whereas GetMapData finds
        // the first.
        if (current && data.scene == *current) here = &data;
    }
    if (here) here->item->OnSelect();
    if (scrollController) {
        // The list gets its entries before being asked to centre on one of them. When the current
        // map isn't among them, the first entry is centred instead.
        scrollController->InitializeFocusController(entries);
        if (here) scrollController->CenterOn(here->item->transform());
        else if (!entries.empty()) scrollController->CenterOn(*entries.front());
    }
}

// The pointer returned leads into mapDataItems, so it holds only until that vector is resized or
// reassigned.
const MapData* SelectMapWindowController::GetMapData(GameScene scene) const {
    for (const MapData& data : mapDataItems)
        if (data.scene == scene) return &data;
    return nullptr;
}

const MapData* SelectMapWindowController::GetMapData(int buildIndex) const {
    const std::optional<GameScene> scene = SceneTable::Get().SceneAt(buildIndex);
    return scene ? GetMapData(*scene) : nullptr;
}

// Matches by the component's address, so the item has to be the very one an entry refers to.
const MapData* SelectMapWindowController::GetMapData(const MapSelectionItemBehaviour& item) const {
    for (const MapData& data : mapDataItems)
        if (data.item.get() == &item) return &data;
    return nullptr;
}

// A null object or one that belongs to no entry still counts as accepted: the window closes and
// travelTo stays empty, so callers must check travelTo before starting a trip.
MapClickResult SelectMapWindowController::ClickedMapItem(GameObject* clicked, bool carryingSpareKeys) {
    MapClickResult done;
    done.accepted = true;
    if (!clicked) {
        Log::Error("El item es null");
        CloseWindow();
        return done;
    }
    const MapSelectionItemBehaviour* item = clicked->GetComponent<MapSelectionItemBehaviour>();
    const MapData* data = item ? GetMapData(*item) : nullptr;
    if (!data) {
        Log::Error("El item no es un botón de map item");
        CloseWindow();
        return done;
    }
    // Tested before the key rule, so clicking BARRIO while there gives the current-map refusal,
    // with or without the spare keys.
    if (const auto current = CurrentMap(); current && *current == data->scene)
        return Refuse(*data, "mapselection_current", kCurrentMapSeconds);
    if (data->scene == GameScene::BARRIO) {
        // The way out: only with the spare keys in hand, and then the game is won.
        if (!carryingSpareKeys) return Refuse(*data, "message_needcagekey", kNeedKeysSeconds);
        // Completing the game doesn't end the click: it goes on to set travelTo to BARRIO and
        // close the window like other accepted maps.
        if (GameState::current) GameState::current->OnCompleteGame();
    }
    Log::Info("Map selected: " + ToString(data->scene));
    done.travelTo = data->scene;
    CloseWindow();
    return done;
}

// The result keeps accepted at false and carries the message key untranslated, while the window's
// own text gets the translation. BARRIO without the keys, for example, returns
// "message_needcagekey" with 10 seconds.
MapClickResult SelectMapWindowController::Refuse(const MapData& data, std::string message, float seconds) {
    lastRefused_ = data.scene;
    lastMessage_ = message;
    // The HUD's message lies under the window while it is open: the window says it too.
    if (messageText) messageText->SetText(LocalizationManager::GetTranslation(message));
    Log::Info("Map refused: " + ToString(data.scene) + " (" + message + ")");
    MapClickResult refused;
    // Moved last, because the stored copy, the window's text and the log line all read the message
    // before this.
    refused.message = std::move(message);
    refused.messageSeconds = seconds;
    return refused;
}

// When this is empty, ShowWindow marks no entry and ClickedMapItem refuses none as the current
// map.
std::optional<GameScene> SelectMapWindowController::CurrentMap() { return SceneTable::Get().ActiveGameplayScene(); }
