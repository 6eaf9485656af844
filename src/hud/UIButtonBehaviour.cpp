#include "src/hud/UIButtonBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "src/services/UIEventsManager.h"

using namespace engine;

void UIButtonBehaviour::Start() { Wire(); }

void UIButtonBehaviour::Wire() {
    if (wired_) return;
    wired_ = true;
    btn = GetComponent<Button>();
    if (!btn) {
        Log::Warning("El botón " + eventName + " no tiene Button");
        return;
    }
    btn->onClick.RemoveAllListeners();
    btn->onClick.AddListener([this] { OnClickUIButton(); });
}

void UIButtonBehaviour::OnClickUIButton() {
    if (UIEventsManager::instance) UIEventsManager::instance->OnClickedUI(eventName, itemRef.get(), soundName);
}

// A script may press a button on the frame its scene loaded, before Start wired it.
void UIButtonBehaviour::ClickFromScript() {
    Wire();
    if (btn) btn->Press();
}
