/*
 * Runs the base class's click handling first, then disables the button, swaps the rate content for
 * the done content and stores 1 in the preferences.
 */
#include "src/menus/RateButtonBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "src/core/PreferenceKeys.h"

using namespace engine;

void RateButtonBehaviour::OnClickUIButton() {
    UIButtonBehaviour::OnClickUIButton();
    if (Button* button = GetComponent<Button>()) button->interactable = false;
    if (rateContent) rateContent->SetActive(false);
    if (rateDoneContent) rateDoneContent->SetActive(true);
    Prefs::SetInt(prefs::kRateGame, 1);
}
