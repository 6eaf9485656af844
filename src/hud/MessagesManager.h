#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

// One short localized message at a time over the game: it fades in, stays for its time (or until
// hidden, with a duration of -1) and fades out. A new message replaces the one on screen.
class MessagesManager : public engine::Component {
public:
    static inline MessagesManager* instance = nullptr;
    static constexpr float kNoAutoHide = -1.f;

    engine::Ref<engine::GameObject> msgContent;  // scene data
    engine::Ref<engine::Text> messageText;       // scene data
    float alpha = 1.f;                           // scene data

    void Awake() override;
    void OnDestroy() override;

    void ShowLocalizedMessage(const std::string& txt, float duration);
    void ShowLocalizedMessage(const std::string& txt, float duration, float delay);
    void ShowLocalizedMessageWithReplace(const std::string& txt, const std::string& replace, float duration);
    void ShowLocalizedMessageWithReplace(const std::string& txt, const std::string& replace, float duration,
                                         float delay);
    engine::Routine WaitForShowLocalizedMessage(float delay, std::string txt, float duration);
    engine::Routine WaitForShowLocalizedMessageWithReplace(float delay, std::string txt, std::string replace,
                                                          float duration);
    void HideMessage();
    void ForceHideMessage();
    void DisableMessage();

    // What the panel shows now ("" when hidden), for probes and tests.
    std::string shownText() const;
    bool isShown() const;

private:
    void Show(const std::string& text, float duration);

    engine::Ref<engine::CanvasGroup> canvasGroup_;
    engine::RoutineId delayedShow_;
    engine::RoutineId delayedShowWithReplace_;
};
