#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// One page of the diary: two translation terms.
struct DiaryPage {
    std::string title;
    std::string content;
};

// The diary's reader: one page at a time with previous and next buttons and a "page N / M" label.
// The game stands still while it is open. Its buttons answer the UI keys previouspage_clickevent,
// nextpage_clickevent and closediary_clickevent.
class ZovDiaryWindowController : public engine::Component {
public:
    static inline ZovDiaryWindowController* instance = nullptr;

    engine::Ref<engine::GameObject> previousButton;  // scene data
    engine::Ref<engine::GameObject> nextButton;      // scene data
    engine::Ref<engine::Text> title;                 // scene data
    engine::Ref<engine::Text> content;               // scene data
    engine::Ref<engine::Text> pageNumber;            // scene data
    std::vector<DiaryPage> pages;                    // scene data
    engine::Ref<engine::GameObject> window;          // scene data
    int currentPage = 0;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void ShowWindow();
    void CloseWindow();
    void OnClickNext();
    void OnClickPrevious();
    void RefreshContent();

    bool isOpen() const;

private:
    static void Freeze();
    static void SetUsable(engine::GameObject* button, bool usable);

    float scaleBeforeOpening_ = 1.f;
};
