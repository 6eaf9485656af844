#include "src/services/ServicesTypes.h"

#include "engine/core/Probes.h"
#include "engine/platform/Prefs.h"
#include "engine/serialize/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"
#include "engine/ui/Slider.h"
#include "src/core/PreferenceKeys.h"
#include "src/services/AgePopup.h"
#include "src/services/UIEventsManager.h"

using namespace engine;

void RegisterServicesTypes() {
    TypeRegistry::Component<UIEventsManager>("UIEventsManager");
    TypeRegistry::Component<AgePopup>("AgePopup")
        .Field("popup", &AgePopup::popup)
        .Field("ageSlider", &AgePopup::ageSlider)
        .Field("ageText", &AgePopup::ageText)
        .Field("alert", &AgePopup::alert)
        .Field("startAge", &AgePopup::startAge)
        .Field("userAgreementUrl", &AgePopup::userAgreementUrl)
        .Field("privacyPolicyUrl", &AgePopup::privacyPolicyUrl)
        .Field("askOnStart", &AgePopup::askOnStart);
    AgePopup::RegisterScenarioCommands();
    Probes::Register("ageAsked", [] { return AgePopup::instance && AgePopup::instance->isWaiting(); });
    Probes::Register("storedAge", [] { return Prefs::GetInt(prefs::kAge, prefs::kDefaultAge); });
    Probes::Register("ageSlider", []() -> std::optional<ProbeValue> {
        if (!AgePopup::instance || !AgePopup::instance->ageSlider) return std::nullopt;
        return AgePopup::instance->ageSlider->value;
    });
    // The age slider's drawn rectangle, as screenRect gives a button's (a front end's test drags it).
    Probes::Register("ageSliderRect", []() -> std::optional<ProbeValue> {
        const Slider* slider = AgePopup::instance ? AgePopup::instance->ageSlider.get() : nullptr;
        if (!slider || !slider->isActiveAndEnabled()) return std::nullopt;
        const std::optional<std::string> rect = ScriptedInput::ScreenRectText(slider->GetComponent<RectTransform>());
        if (!rect) return std::nullopt;
        return ProbeValue(*rect);
    });
}
