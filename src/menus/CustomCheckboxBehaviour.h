#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/KeyedClickable.h"
#include "src/core/GameTypes.h"

namespace engine {
class Button;
}

// A settings toggle, or one option of a choice (graphics quality, language) when other boxes of the
// same type exist in the scene: the option stands for the stored value `enabledValue`.
class CustomCheckboxBehaviour : public engine::Component, public engine::KeyedClickable {
public:
    CheckBoxType checkBoxType = CheckBoxType::TUTORIAL;  // scene data
    int enabledValue = 1;                                // scene data
    engine::Ref<engine::GameObject> checkGraphic;        // scene data: shown while enabled
    std::string clickName;                               // scene data: the key scripts press it by
    bool isEnabled = false;
    std::vector<engine::Ref<CustomCheckboxBehaviour>> otherChecks;

    void Start() override;
    void OnEnable() override;

    void Initialize();
    void Refresh();
    void OnSelect();
    void OnUnselect();
    void UpdateEvents();
    virtual void UpdateGraphics();

    bool isMultipleCheck() const { return !otherChecks.empty(); }

    const std::string& clickKey() const override { return clickName; }
    void ClickFromScript() override;

protected:
    engine::Ref<engine::Button> btn;

private:
    bool initialized_ = false;
};
