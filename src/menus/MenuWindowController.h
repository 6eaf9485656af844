#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// A menu window that shows and hides one object, `window`; the controller's own object stays
// active so that it answers its UI keys while the window is hidden.
class MenuWindowController : public engine::Component {
public:
    engine::Ref<engine::GameObject> window;  // scene data
    // Scene data: what the open window stands in for (the menu's own buttons), hidden while it is
    // open so that no press reaches through it.
    engine::Ref<engine::GameObject> hideWhileOpen;

    void OnDestroy() override;

    virtual void ShowWindow();
    virtual void CloseWindow();
    bool isOpen() const;

protected:
    // Hides the window as the scene starts and answers `openKey` / `closeKey` (either may be empty).
    void AwakeWindow(const char* openKey, const char* closeKey);
};
