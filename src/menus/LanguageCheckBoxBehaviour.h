#pragma once
#include "src/menus/CustomCheckboxBehaviour.h"

// A language option of the language window: the chosen language's label takes the window's
// selected colour, the others its unselected colour.
class LanguageCheckBoxBehaviour : public CustomCheckboxBehaviour {
public:
    LanguageCheckBoxBehaviour() { checkBoxType = CheckBoxType::LANGUAGE; }

    void UpdateGraphics() override;
};
