/*
 * Puts one message on the panel and takes it away again. The public calls turn a term into text
 * and end in Show, at once or after a coroutine's wait; Show restarts the fade-in and the hide
 * timer. HideMessage fades out and then switches the panel off. Plain and replaced-text messages
 * keep separate waits, so one of each kind can be pending.
 */
#include "src/hud/MessagesManager.h"

#include "engine/core/GameObject.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
constexpr float kFadeInSeconds = 0.35f;
constexpr float kFadeOutSeconds = 0.25f;
}  // namespace

void MessagesManager::Awake() {
    instance = this;
    if (msgContent) {
        // Looked up once. Without a panel or a group this stays empty, and messages appear and
        // vanish without a fade.
        canvasGroup_ = msgContent->GetComponent<CanvasGroup>();
        if (msgContent->activeSelf()) msgContent->SetActive(false);
    }
}

void MessagesManager::OnDestroy() {
    // A newer manager may have taken the slot in its own Awake; it must stay registered.
    if (instance == this) instance = nullptr;
}

void MessagesManager::ShowLocalizedMessage(const std::string& txt, float duration) {
    // A term without a translation shows as it is written.
    Show(LocalizationManager::HasTerm(txt) ? LocalizationManager::GetTranslation(txt) : txt, duration);
}

void MessagesManager::ShowLocalizedMessage(const std::string& txt, float duration, float delay) {
    // Zero shows the message within this call and leaves a wait already pending in delayedShow_
    // alone.
    if (delay == 0.f) {
        ShowLocalizedMessage(txt, duration);
        return;
    }
    // The newest request wins: one made at 0 s with a delay of 5 and another at 1 s with a delay
    // of 2 show just the second, at 3 s.
    if (delayedShow_) StopCoroutine(delayedShow_);
    delayedShow_ = StartCoroutine(WaitForShowLocalizedMessage(delay, txt, duration));
}

// kNoAutoHide does not keep a message up here: -1 becomes 0, so the hide is scheduled with no
// wait.
void MessagesManager::ShowLocalizedMessageWithReplace(const std::string& txt, const std::string& replace,
                                                      float duration) {
    const std::string text = LocalizationManager::ReplacePlaceholders(LocalizationManager::GetTranslation(txt),
                                                                      {{"0", replace}});
    // Callers always give a time here, so the hide is always scheduled.
    Show(text, duration < 0.f ? 0.f : duration);
}

void MessagesManager::ShowLocalizedMessageWithReplace(const std::string& txt, const std::string& replace,
                                                      float duration, float delay) {
    if (delay == 0.f) {
        ShowLocalizedMessageWithReplace(txt, replace, duration);
        return;
    }
    if (delayedShowWithReplace_) StopCoroutine(delayedShowWithReplace_);
    delayedShowWithReplace_ = StartCoroutine(WaitForShowLocalizedMessageWithReplace(delay, txt, replace, duration));
}

// The texts are taken by value because the coroutine outlives the call that started it; references
// could dangle after the wait.
Routine MessagesManager::WaitForShowLocalizedMessage(float delay, std::string txt, float duration) {
    co_await WaitForSeconds(delay);
    // The wait is over, so the id is cleared before showing and later calls do not try to stop
    // this routine.
    delayedShow_ = {};
    ShowLocalizedMessage(txt, duration);
}

Routine MessagesManager::WaitForShowLocalizedMessageWithReplace(float delay, std::string txt, std::string replace,
                                                               float duration) {
    co_await WaitForSeconds(delay);
    delayedShowWithReplace_ = {};
    ShowLocalizedMessageWithReplace(txt, replace, duration);
}

void MessagesManager::Show(const std::string& text, float duration) {
    if (messageText) messageText->SetText(text);
    if (msgContent) msgContent->SetActive(true);
    if (canvasGroup_) {
        // A fade-out still running would otherwise reach its end and switch off the panel under
        // the new message.
        Tweens::Kill(*canvasGroup_);
        canvasGroup_->alpha = 0.f;
        Tweens::Fade(*canvasGroup_, alpha, kFadeInSeconds);
    }
    // Drops the previous message's timer. With 10 s messages at 0 s and 6 s, the second would
    // otherwise go after 4 s.
    CancelInvoke(&MessagesManager::HideMessage);
    // The time includes the fade-in: with 10 s the fade-out starts at 10 s and the panel goes off
    // at about 10.25 s.
    if (duration != kNoAutoHide) Invoke(&MessagesManager::HideMessage, duration);
}

void MessagesManager::HideMessage() {
    if (!canvasGroup_) {
        DisableMessage();
        return;
    }
    Tweens::Kill(*canvasGroup_);
    // The panel stays active during the fade, so isShown remains true until it ends.
    Tweens::Fade(*canvasGroup_, 0.f, kFadeOutSeconds).OnComplete([this] { DisableMessage(); });
}

// Unlike HideMessage, also drops messages still waiting for their delay, which would otherwise
// appear later.
void MessagesManager::ForceHideMessage() {
    if (delayedShow_) StopCoroutine(delayedShow_);
    if (delayedShowWithReplace_) StopCoroutine(delayedShowWithReplace_);
    delayedShow_ = {};
    delayedShowWithReplace_ = {};
    CancelInvoke(&MessagesManager::HideMessage);
    HideMessage();
}

void MessagesManager::DisableMessage() {
    if (msgContent) msgContent->SetActive(false);
}

bool MessagesManager::isShown() const { return msgContent && msgContent->activeSelf(); }

std::string MessagesManager::shownText() const { return isShown() && messageText ? messageText->text : std::string(); }
