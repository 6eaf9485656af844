/*
 * Passes focus requests on to the scroll list in controller; without one, requests are dropped and
 * focused gives nullptr.
 */
#include "src/menus/ScrollController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/ScrollList.h"

using namespace engine;

void ScrollController::Start() { scroll_ = &transform(); }

void ScrollController::InitializeFocusController(const std::vector<Transform*>& items) {
    // A missing list is logged here, when the entries are handed over, while CenterOn and MoveTo
    // skip it silently.
    if (!controller) {
        Log::Warning("ScrollController '" + gameObject().name() + "': no scroll list to focus");
        return;
    }
    controller->SetEntries(items);
}

void ScrollController::CenterOn(const Transform& item) {
    if (controller) controller->CenterOn(item);
}

void ScrollController::MoveTo(const Transform& item) {
    if (controller) controller->MoveTo(item);
}

Transform* ScrollController::focused() const {
    return controller ? controller->entry(controller->focusedIndex()) : nullptr;
}
