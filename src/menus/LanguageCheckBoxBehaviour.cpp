/*
 * Adds the language window's colours to the check mark; without a live window or an image, the
 * colour stays as it was.
 */
#include "src/menus/LanguageCheckBoxBehaviour.h"

#include "engine/ui/Image.h"
#include "src/menus/LanguageWindowController.h"

using namespace engine;

void LanguageCheckBoxBehaviour::UpdateGraphics() {
    CustomCheckboxBehaviour::UpdateGraphics();
    const LanguageWindowController* window = LanguageWindowController::instance;
    Image* image = GetComponent<Image>();
    if (!window || !image) return;
    image->color = isEnabled ? window->selectedColor : window->unselectedColor;
}
