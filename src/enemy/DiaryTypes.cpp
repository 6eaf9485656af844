/*
 * Describes the diary item, its pages and its reader window to the type registry, tying each field
 * name to a C++ member, and adds a probe for the page being read. The strings are the names the
 * data uses, so a member can be renamed freely while a string cannot.
 */
#include "src/enemy/DiaryTypes.h"

#include "engine/core/Probes.h"
#include "engine/serialize/TypeRegistry.h"
#include "src/enemy/ZovDiary.h"
#include "src/enemy/ZovDiaryWindowController.h"

using namespace engine;

void RegisterDiaryTypes() {
    // The name itemName stands for the member interactableItemName, so the two differ on purpose
    // of the binding.
    TypeRegistry::Component<ZovDiary>("ZovDiary")
        .Base<InteractableItem>()
        .Field("itemName", &ZovDiary::interactableItemName)
        .Field("opened", &ZovDiary::opened)
        .Field("closed", &ZovDiary::closed)
        .Field("isOpened", &ZovDiary::isOpened);
    TypeRegistry::Record<DiaryPage>("DiaryPage")
        .Field("title", &DiaryPage::title)
        .Field("content", &DiaryPage::content);
    TypeRegistry::Component<ZovDiaryWindowController>("ZovDiaryWindowController")
        .Field("previousButton", &ZovDiaryWindowController::previousButton)
        .Field("nextButton", &ZovDiaryWindowController::nextButton)
        .Field("title", &ZovDiaryWindowController::title)
        .Field("content", &ZovDiaryWindowController::content)
        .Field("pageNumber", &ZovDiaryWindowController::pageNumber)
        .Field("pages", &ZovDiaryWindowController::pages)
        .Field("window", &ZovDiaryWindowController::window);
    // The reader's page, counted from 1; 0 while it is closed.
    Probes::Register("diaryPage", []() -> std::optional<ProbeValue> {
        // Without a reader the probe has no value, which differs from the 0 of a closed one.
        const ZovDiaryWindowController* reader = ZovDiaryWindowController::instance;
        if (!reader) return std::nullopt;
        // currentPage counts from 0, so the first page gives 0 + 1 = 1 and cannot be mistaken for
        // closed.
        return reader->isOpen() ? reader->currentPage + 1 : 0;
    });
}
