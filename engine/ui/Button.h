#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A push button: a pointer that goes down and up on it, without dragging away, clicks it, and a
// click calls the onClick listeners. Game code replaces a button's behaviour by removing its
// listeners and adding its own.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    // Clicks the button as a pointer would: only while it is interactable. True when clicked.
    bool Press();

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
