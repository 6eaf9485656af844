/*
 * Turns a script's click into a press of the object's own Button, if it has one.
 */
#include "src/hints/HintKeyButton.h"

#include "engine/ui/Button.h"

void HintKeyButton::ClickFromScript() {
    if (engine::Button* button = GetComponent<engine::Button>()) button->Press();
}
