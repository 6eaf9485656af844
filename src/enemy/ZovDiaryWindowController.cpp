#include "src/enemy/ZovDiaryWindowController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/core/UiKeys.h"
#include "src/player/PlayerInteraction.h"

using namespace engine;

void ZovDiaryWindowController::Awake() {
    instance = this;
    if (window && window->activeSelf()) window->SetActive(false);
}

void ZovDiaryWindowController::Start() {
    UiKeys::Register("previouspage_clickevent", this, [this](GameObject*) { OnClickPrevious(); });
    UiKeys::Register("nextpage_clickevent", this, [this](GameObject*) { OnClickNext(); });
    UiKeys::Register("closediary_clickevent", this, [this](GameObject*) { CloseWindow(); });
}

void ZovDiaryWindowController::OnDestroy() {
    UiKeys::UnregisterAll(this);
    // A scene that ends under the open reader must not leave the next one frozen.
    if (isOpen()) Time::timeScale = scaleBeforeOpening_;
    if (instance == this) instance = nullptr;
}

// The pause window opens over the reader; going on from it restarts the game's time, which the
// reader, still open under it, stops again.
void ZovDiaryWindowController::LateUpdate() {
    if (isOpen() && Time::timeScale > 0.f) Freeze();
}

void ZovDiaryWindowController::ShowWindow() {
    if (pages.empty()) {
        Log::Error("ZovDiaryWindowController: the diary has no pages");
        return;
    }
    if (!isOpen()) scaleBeforeOpening_ = Time::timeScale;
    currentPage = 0;
    Freeze();
    if (window) window->SetActive(true);
    RefreshContent();
}

void ZovDiaryWindowController::CloseWindow() {
    if (!isOpen()) return;
    Time::timeScale = scaleBeforeOpening_;
    if (window) window->SetActive(false);
    if (PlayerInteraction::instance) PlayerInteraction::instance->UpdateCursorByInputMode();
}

void ZovDiaryWindowController::OnClickNext() {
    // The button is unusable on the last page; a stray call stays on it.
    currentPage = std::min(currentPage + 1, static_cast<int>(pages.size()) - 1);
    RefreshContent();
}

void ZovDiaryWindowController::OnClickPrevious() {
    currentPage = std::max(currentPage - 1, 0);
    RefreshContent();
}

void ZovDiaryWindowController::RefreshContent() {
    if (pages.empty()) return;
    const int count = static_cast<int>(pages.size());
    currentPage = std::clamp(currentPage, 0, count - 1);
    SetUsable(previousButton.get(), currentPage > 0);
    SetUsable(nextButton.get(), currentPage < count - 1);
    const DiaryPage& current = pages[static_cast<size_t>(currentPage)];
    if (title) title->SetText(LocalizationManager::GetTranslation(current.title));
    if (content) content->SetText(LocalizationManager::GetTranslation(current.content));
    if (pageNumber)
        pageNumber->SetText(LocalizationManager::ReplacePlaceholders(
            LocalizationManager::GetTranslation("diary_page"),
            {{"0", std::to_string(currentPage + 1)}, {"1", std::to_string(count)}}));
}

void ZovDiaryWindowController::Freeze() {
    Time::timeScale = 0.f;
    // The mouse look locks the cursor on the desktop; the reader's buttons need it.
    Cursor::lockState = CursorLockMode::None;
    Cursor::visible = true;
}

bool ZovDiaryWindowController::isOpen() const { return window && window->activeSelf(); }

void ZovDiaryWindowController::SetUsable(GameObject* button, bool usable) {
    if (!button) return;
    if (Button* control = button->GetComponent<Button>()) control->SetInteractable(usable);
}
